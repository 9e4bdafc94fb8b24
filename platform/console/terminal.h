// Whether the program's own standard error reaches a person's terminal, so that a line may be
// drawn over.
#pragma once

namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
