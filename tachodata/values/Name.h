#pragma once
// Names and addresses: code page and 35 characters.
#include "CodePagedText.h"

namespace VYTachoData {

class Name : public CodePagedText<35> {};
class Address : public CodePagedText<35> {};

}  // namespace VYTachoData
