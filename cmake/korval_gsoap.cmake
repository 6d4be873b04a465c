# gSOAP: the ONVIF client's serialisers and calls are generated at build time
# from our own interface definition (src/onvif/korval_onvif.h) into the build
# tree and linked against Debian's shared gSOAP runtime.
#
# The shared runtime calls back into the program for the generated fault,
# header and element handlers and the default namespace table (soap_getfault,
# namespaces, ...), so the library exports exactly those names besides its
# KORVAL_ functions (cmake/exports.map, cmake/exports_gsoap.txt). Debian's
# static archive is not position-independent and cannot go into a shared
# library, which would have kept them hidden.

find_program(KORVAL_SOAPCPP2 soapcpp2 REQUIRED)
pkg_check_modules(GSOAPPP REQUIRED gsoap++)
find_path(KORVAL_GSOAP_IMPORT_DIR stlvector.h PATHS /usr/share/gsoap/import REQUIRED)

# stdsoap2.h lays out struct soap by these switches: every translation unit
# must see the ones the runtime was built with.
foreach(flag ${GSOAPPP_CFLAGS_OTHER})
  if(flag MATCHES "^-D(.+)$")
    add_compile_definitions(${CMAKE_MATCH_1})
  endif()
endforeach()

set(KORVAL_GSOAP_INTERFACE ${CMAKE_SOURCE_DIR}/src/onvif/korval_onvif.h)
set(KORVAL_GSOAP_OUT ${CMAKE_BINARY_DIR}/generated/onvif)
set(KORVAL_GSOAP_SOURCES ${KORVAL_GSOAP_OUT}/soapC.cpp ${KORVAL_GSOAP_OUT}/soapClient.cpp)
file(MAKE_DIRECTORY ${KORVAL_GSOAP_OUT})
# -C client side only, -L no sample library, -x no sample messages, -2 SOAP 1.2,
# -w no schema files.
add_custom_command(
  OUTPUT ${KORVAL_GSOAP_SOURCES} ${KORVAL_GSOAP_OUT}/soapH.h ${KORVAL_GSOAP_OUT}/soapStub.h
         ${KORVAL_GSOAP_OUT}/DeviceBinding.nsmap
  COMMAND ${KORVAL_SOAPCPP2} -C -L -x -2 -w -I${KORVAL_GSOAP_IMPORT_DIR} -d ${KORVAL_GSOAP_OUT}
          ${KORVAL_GSOAP_INTERFACE}
  DEPENDS ${KORVAL_GSOAP_INTERFACE}
  COMMENT "Generating the SOAP client from korval_onvif.h"
  VERBATIM)
# Generated code is not ours to keep warning-free. It keeps default
# visibility so that the export map can publish the runtime's call-backs
# (the map still keeps every other name of it local).
set_source_files_properties(${KORVAL_GSOAP_SOURCES} PROPERTIES GENERATED TRUE
  COMPILE_OPTIONS "-w;-fvisibility=default")

list(APPEND KORVAL_GENERATED_SOURCES ${KORVAL_GSOAP_SOURCES})
# As needed: a program linked against the static internals that prepares no
# SOAP request neither needs the runtime nor provides its call-backs.
list(APPEND KORVAL_EXTRA_LIBS "-Wl,--push-state,--as-needed" ${GSOAPPP_LINK_LIBRARIES} "-Wl,--pop-state")
