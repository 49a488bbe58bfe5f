// The shared library VYBridge is the converter with the parts of the data
// library it uses; this unit only gives the target a source of its own.
namespace VYBridge {
const char* LibraryName() { return "VYBridge"; }
}  // namespace VYBridge
