#pragma once
// Hands the library's record visitor to a TreeWriter, so that decoded
// records of any declared type come out as text or JSON.
#include <charconv>
#include <cmath>
#include <string>

#include "CertificateFields.h"
#include "DumpValues.h"
#include "TreeWriter.h"
#include "records/RecordVisitor.h"
#include "values/modConvert.h"

namespace tachodump {

class RecordTreeWriter : public VYTachoData::records::RecordVisitor {
public:
    explicit RecordTreeWriter(DumpContext& c) : c_(c), out_(c.out) {}
    void Begin(std::string_view name) override { out_.Begin(name); }
    void End() override { out_.End(); }
    void BeginList(std::string_view name) override { out_.BeginList(name); }
    void EndList() override { out_.EndList(); }
    // Certificate records keep their hexadecimal bytes and gain their decoded header.
    void Text(std::string_view name, std::string_view value) override {
        out_.Text(name, value);
        if (name == "certificate") PutCertificateFields(out_, VYTachoData::modConvert::HexToString(value));
    }
    void Number(std::string_view name, std::int64_t value) override { out_.Number(name, value); }
    void Code(std::string_view name, std::int64_t value, std::string_view text) override {
        out_.Code(name, value, text);
    }
    void Null(std::string_view name) override { out_.Null(name); }
    // Counted as every field error is.
    void Invalid(std::string_view name, std::string_view reason, VYTachoData::ByteView raw) override {
        PutInvalid(c_, name, raw, VYTachoData::TachoError(VYTachoData::kInvalidPropertyValue, std::string(reason)));
    }
    void Coordinate(std::string_view name, std::int64_t value, double degrees, std::string_view text) override {
        // Five decimals (about a metre), written as the shortest text that
        // reads back to that number, as JSON libraries write it.
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, std::round(degrees * 1e5) / 1e5).ptr;
        std::string written(number, end);
        if (written.find_first_of(".e") == std::string::npos) written += ".0";
        out_.Coordinate(name, value, written, text);
    }

private:
    DumpContext& c_;
    TreeWriter& out_;
};

}  // namespace tachodump
