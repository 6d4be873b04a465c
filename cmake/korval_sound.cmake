# The player's sound output and microphone input go through ALSA
# (platform/sound), which falls back to a null device without a card.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
list(APPEND KORVAL_EXTRA_LIBS PkgConfig::ALSA)
