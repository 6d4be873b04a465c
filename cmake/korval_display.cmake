# The player draws into the caller's X11 windows with Xlib and its shared
# memory extension (platform/player/painter.cpp). FFmpeg's libraries link
# both already, so a machine that runs the library has them.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext)
list(APPEND KORVAL_EXTRA_LIBS PkgConfig::X11)
