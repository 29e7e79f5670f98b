// A module that someone else put where the program must never look for one. If it is ever
// loaded, its constructor leaves a mark (the file named by E2E_PLANTED_MARK) and chooses the
// program's exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

__attribute__((constructor)) static void Planted() {
  if (const char* mark = std::getenv("E2E_PLANTED_MARK"))
    close(open(mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  _exit(42);
}
