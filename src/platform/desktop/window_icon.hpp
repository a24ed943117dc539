#pragma once
// The window's icon: packaging/icons/idle-channel.svg, the picture the menu and the software
// centre show, built into the program by CMake so that the window never shows another one.

#include <cstddef>

namespace engine::desktop {

extern const unsigned char kWindowIconSvg[];
extern const std::size_t kWindowIconSvgSize;

}  // namespace engine::desktop
