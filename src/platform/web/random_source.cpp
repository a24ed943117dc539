// The operating system's random source, as the engine asks for it (getrandom), in a page: the
// browser's crypto.getRandomValues, which Emscripten's C library offers as getentropy but not
// under this name.
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    // getentropy gives at most 256 bytes a call.
    const std::size_t part = std::min<std::size_t>(256, length - done);
    if (getentropy(bytes + done, part) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += part;
  }
  return static_cast<ssize_t>(done);
}
