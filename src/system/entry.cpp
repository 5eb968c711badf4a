#include "system/entry.h"

namespace voSystem {

int RunProgram(int, char**) { return 0; }

}  // namespace voSystem
