#include "Protocol.h"

namespace vusim {
namespace {

constexpr std::uint8_t kNoData = 0x31;
constexpr std::uint8_t kNoCard = 0x22;
constexpr std::uint8_t kPending = 0x78;
constexpr std::size_t kSubMessageData = 251;

std::uint8_t Sum(const Bytes& bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

int RateOf(int identifier) {
    static const int kRates[] = {0, 9600, 19200, 38400, 57600, 115200};
    return identifier >= 1 && identifier <= 5 ? kRates[identifier] : 0;
}

int TrepNumber(std::uint8_t trepByte) { return (trepByte >> 4) * 10 + (trepByte & 0x0F); }

}  // namespace

std::size_t Protocol::FrameLength(const Bytes& partial) {
    if (partial.empty()) return 0;
    if (partial[0] == 0x81) return 5;
    return partial.size() >= 4 ? 5u + partial[3] : 0;
}

Bytes Protocol::Response(std::uint8_t sid, const Bytes& data) {
    Bytes out = {0x80, 0xF0, 0xEE, static_cast<std::uint8_t>(1 + data.size()), sid};
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(Sum(out, out.size()));
    return out;
}

void Protocol::Damage(Bytes& answer) {
    if (behaviour_.partialAnswers > 0) {
        --behaviour_.partialAnswers;
        answer.resize(answer.size() / 2);
    }
    if (behaviour_.noisyAnswers > 0) {
        --behaviour_.noisyAnswers;
        answer.insert(answer.begin(), {0x00, 0x55, 0xAA});
    }
}

std::vector<Answer> Protocol::OnFrame(const Bytes& frame) {
    auto answers = Handle(frame);
    for (auto& a : answers) Damage(a.bytes);
    return answers;
}

std::vector<Answer> Protocol::Handle(const Bytes& frame) {
    if (frame.size() < 5 || frame[1] != 0xEE || frame[2] != 0xF0) return {};
    if (frame[0] == 0x80 && Sum(frame, frame.size() - 1) != frame.back()) return {};
    if (behaviour_.silent) return {};
    if (behaviour_.ignoredFrames > 0) {
        --behaviour_.ignoredFrames;
        return {};
    }

    std::vector<Answer> answers;
    const std::uint8_t sid = frame[0] == 0x81 ? frame[3] : frame[4];
    if (!started_ && sid != 0x81) return {};  // nothing before start communication
    const Bytes data = frame[0] == 0x81 ? Bytes{} : Bytes(frame.begin() + 5, frame.end() - 1);
    switch (sid) {
        case 0x81:  // start communication: key bytes EA 8F
            started_ = true;
            answers.push_back({behaviour_.swappedKeyBytes ? Response(0xC1, {0x8F, 0xEA}) : Response(0xC1, {0xEA, 0x8F})});
            break;
        case 0x10:
            answers.push_back({Response(0x50, {0x81})});
            break;
        case 0x35:
            answers.push_back({Response(0x75, {0x00, 0xFF})});
            break;
        case 0x87:
            if (data.size() >= 3 && data[0] == 0x01) {
                const int id = data[2];
                if (behaviour_.baudIdentifiers.count(id) && RateOf(id)) {
                    verifiedBaud_ = RateOf(id);
                    answers.push_back({Response(0xC7, {0x01})});
                } else {
                    answers.push_back({Response(0x7F, {0x87, kNoData})});
                }
            } else if (data.size() >= 2 && data[0] == 0x02 && verifiedBaud_) {
                baud_ = verifiedBaud_;  // transition: no answer
            }
            break;
        case 0x36:
            if (data.empty()) break;
            return Transfer(data);
        case 0x83:
            return NextSubMessage();
        case 0x37:
            answers.push_back({Response(0x77, {})});
            break;
        case 0x82:
            answers.push_back({Response(0xC2, {})});
            started_ = false;
            baud_ = 9600;
            verifiedBaud_ = 0;
            break;
        default:
            answers.push_back({Response(0x7F, {sid, 0x11})});
    }
    return answers;
}

std::vector<Answer> Protocol::Transfer(const Bytes& request) {
    trepByte_ = request[0];
    const int trep = TrepNumber(trepByte_);
    std::vector<Answer> answers;
    for (int i = 0; i < behaviour_.pendingCount; ++i)
        answers.push_back({Response(0x7F, {0x36, kPending}), i == 0 ? 0 : behaviour_.pendingDelayMs});
    const std::uint32_t afterPending = behaviour_.pendingCount ? behaviour_.pendingDelayMs : 0;

    auto negative = [&](std::uint8_t code) {
        answers.push_back({Response(0x7F, {0x36, code}), afterPending});
        return answers;
    };
    if (auto it = behaviour_.negative.find(trep); it != behaviour_.negative.end()) return negative(it->second);

    const Bytes* payload = nullptr;
    if (trep == 6) {
        if (!data_.card) return negative(kNoCard);
        payload = &*data_.card;
    } else if (trep == 2 || trep == 22 || trep == 32) {
        if (request.size() < 5) return negative(kNoData);
        const std::uint32_t day = static_cast<std::uint32_t>(request[1]) << 24 | request[2] << 16 | request[3] << 8 |
                                  request[4];
        auto it = data_.activities.find(day);
        if (it == data_.activities.end()) return negative(kNoData);
        payload = &it->second;
    } else {
        auto it = data_.treps.find(trep);
        if (it == data_.treps.end()) return negative(kNoData);
        payload = &it->second;
    }

    pending_ = *payload;
    sent_ = 0;
    counter_ = 0;
    auto first = NextSubMessage();
    first.front().delayMs = afterPending;
    answers.insert(answers.end(), first.begin(), first.end());
    return answers;
}

std::vector<Answer> Protocol::NextSubMessage() {
    if (trepByte_ == 0) return {};
    const std::size_t remaining = pending_.size() - sent_;
    Bytes data = {trepByte_};
    if (counter_ == 0 && remaining <= 252) {
        data.insert(data.end(), pending_.begin(), pending_.end());  // one message, no counter
        sent_ = pending_.size();
        trepByte_ = 0;
    } else {
        ++counter_;
        data.push_back(static_cast<std::uint8_t>(counter_ >> 8));
        data.push_back(static_cast<std::uint8_t>(counter_));
        const std::size_t take = remaining >= kSubMessageData ? kSubMessageData : remaining;
        data.insert(data.end(), pending_.begin() + static_cast<std::ptrdiff_t>(sent_),
                    pending_.begin() + static_cast<std::ptrdiff_t>(sent_ + take));
        sent_ += take;
        if (take < kSubMessageData) trepByte_ = 0;  // the last one
    }
    Answer answer{Response(0x76, data)};
    if (behaviour_.wrongChecksumTreps.count(TrepNumber(data[0]))) answer.bytes.back() ^= 0x5A;
    return {answer};
}

}  // namespace vusim
