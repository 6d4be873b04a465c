// Part of the static gSOAP engine (cmake/korval_gsoap.cmake): the engine's
// reference to std::nothrow is renamed to this tag, so that the engine needs
// no text relocation inside a shared object. Only its type matters to the
// operator new it is passed to.
#include <new>

extern "C" const std::nothrow_t korval_gsoap_nothrow{};
