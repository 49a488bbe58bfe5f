// The shared library VYTachoData is the whole tachodata archive; this unit
// only gives the target a source of its own.
namespace VYTachoData {
const char* LibraryName() { return "VYTachoData"; }
}  // namespace VYTachoData
