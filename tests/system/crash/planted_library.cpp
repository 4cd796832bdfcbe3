// A library planted beside the crash child under the name of a system
// library; it has none of the real one's functions, so a crash dump or a
// module lookup that loaded it would fail.
extern "C" __declspec(dllexport) int plantedLibrary() { return 1; }
