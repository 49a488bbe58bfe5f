#pragma once
// Character field preceded by its code-page byte (Name, Address,
// VehicleRegistrationNumber). The stored characters stay as they came; the
// text for callers is read through the code page.
#include <memory>
#include <string>

#include "CodePage.h"
#include "FixedText.h"
#include "values/Make.h"

namespace VYTachoData {

template <std::size_t Chars>
class CodePagedText {
public:
    static constexpr std::size_t kWidth = Chars + 1;

    std::shared_ptr<VYTachoData::CodePage> CodePage() const { return codePage_; }
    // The characters, without the code-page byte.
    Bytes Value() const { return text_.Value(); }
    // Code page then Chars characters: exactly kWidth bytes, else 380 and
    // nothing changes.
    void setValue(ByteView raw) {
        CheckWidth(raw, kWidth);
        codePage_->setValue(raw[0]);
        text_.setValue(raw.subspan(1));
    }
    // DisplayText through the field's code page (ISO/IEC 8859-1 for a code
    // page that is not known).
    std::string ToString() const { return DisplayText(text_.Chars(), codePage_->Value()); }

private:
    std::shared_ptr<VYTachoData::CodePage> codePage_ = Make<VYTachoData::CodePage>();
    FixedText<Chars> text_;
};

}  // namespace VYTachoData
