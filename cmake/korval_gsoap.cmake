# gSOAP: the ONVIF client's serialisers and calls are generated at build time
# from our own interface definition (src/onvif/korval_onvif.h) into the build
# tree, and Debian's static gSOAP engine is linked into the library with all
# its names hidden. An application that uses gSOAP itself keeps its own
# namespace table and handlers, ours stay ours, and the library needs no
# libgsoap at run time.
#
# What this module offers:
#   korval_gsoap_engine                 static engine target, self-contained
#   korval_gsoap_generate(<definition> <dir> <CLIENT|SERVER> <sources var> [SHARDS <n>])
#                                       soapcpp2 over a definition, quietly; the
#                                       serialisers in n files that compile in
#                                       parallel (one soapC.cpp without SHARDS)
# A shared object that links the engine and generated code keeps them hidden
# with -Wl,--exclude-libs,ALL and hidden visibility for the generated sources.

find_program(KORVAL_SOAPCPP2 soapcpp2 REQUIRED)
pkg_check_modules(GSOAPPP REQUIRED gsoap++)
pkg_get_variable(KORVAL_GSOAP_LIBDIR gsoap++ libdir)
find_file(KORVAL_GSOAP_ARCHIVE libgsoap++.a PATHS ${KORVAL_GSOAP_LIBDIR} NO_DEFAULT_PATH REQUIRED)
find_path(KORVAL_GSOAP_IMPORT_DIR stlvector.h PATHS /usr/share/gsoap/import REQUIRED)
get_filename_component(KORVAL_GSOAP_SHARE_DIR ${KORVAL_GSOAP_IMPORT_DIR} DIRECTORY)

# stdsoap2.h lays out struct soap by these switches: every translation unit
# must see the ones the engine was built with.
foreach(flag ${GSOAPPP_CFLAGS_OTHER})
  if(flag MATCHES "^-D(.+)$")
    add_compile_definitions(${CMAKE_MATCH_1})
  endif()
endforeach()

# The archive is built position-independent for executables: its one
# reference to libstdc++'s std::nothrow would need a text relocation in a
# shared object. A copy of its objects refers to an object of our own instead
# (gsoap_nothrow.cpp), which needs none. The objects are unpacked afresh on
# every configure but replace the ones in the tree only when they differ, so
# that configuring again relinks nothing.
set(KORVAL_GSOAP_ENGINE_DIR ${CMAKE_BINARY_DIR}/generated/gsoap_engine)
set(korval_gsoap_unpack ${CMAKE_BINARY_DIR}/generated/gsoap_engine.unpack)
file(REMOVE_RECURSE ${korval_gsoap_unpack})
file(MAKE_DIRECTORY ${korval_gsoap_unpack} ${KORVAL_GSOAP_ENGINE_DIR})
foreach(step "${CMAKE_OBJCOPY};--redefine-sym;_ZSt7nothrow=korval_gsoap_nothrow;${KORVAL_GSOAP_ARCHIVE};engine.a"
             "${CMAKE_AR};x;engine.a")
  execute_process(COMMAND ${step} WORKING_DIRECTORY ${korval_gsoap_unpack} RESULT_VARIABLE korval_gsoap_rc)
  if(NOT korval_gsoap_rc EQUAL 0)
    message(FATAL_ERROR "cannot prepare the gSOAP engine from ${KORVAL_GSOAP_ARCHIVE}")
  endif()
endforeach()
file(GLOB korval_gsoap_stale ${KORVAL_GSOAP_ENGINE_DIR}/*.o)
file(GLOB korval_gsoap_unpacked RELATIVE ${korval_gsoap_unpack} ${korval_gsoap_unpack}/*.o)
set(KORVAL_GSOAP_ENGINE_OBJECTS "")
foreach(object ${korval_gsoap_unpacked})
  file(COPY_FILE ${korval_gsoap_unpack}/${object} ${KORVAL_GSOAP_ENGINE_DIR}/${object} ONLY_IF_DIFFERENT)
  list(APPEND KORVAL_GSOAP_ENGINE_OBJECTS ${KORVAL_GSOAP_ENGINE_DIR}/${object})
endforeach()
if(korval_gsoap_stale AND KORVAL_GSOAP_ENGINE_OBJECTS)
  list(REMOVE_ITEM korval_gsoap_stale ${KORVAL_GSOAP_ENGINE_OBJECTS})
endif()
if(korval_gsoap_stale)
  file(REMOVE ${korval_gsoap_stale})
endif()
file(REMOVE_RECURSE ${korval_gsoap_unpack})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVAL_GSOAP_ARCHIVE})

add_library(korval_gsoap_engine STATIC ${KORVAL_GSOAP_ENGINE_OBJECTS} ${CMAKE_SOURCE_DIR}/cmake/gsoap_nothrow.cpp)
set_target_properties(korval_gsoap_engine PROPERTIES CXX_VISIBILITY_PRESET hidden LINKER_LANGUAGE CXX)
target_link_libraries(korval_gsoap_engine PUBLIC m)

# cmake/gsoap_generate.cmake runs soapcpp2 and splits its output.
set(KORVAL_GSOAP_GENERATE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gsoap_generate.cmake)
function(korval_gsoap_generate interface dir side sources_var)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "SHARDS" "")
  if(side STREQUAL "CLIENT")
    set(side_flag -C)
    set(calls ${dir}/soapClient.cpp)
  elseif(side STREQUAL "SERVER")
    set(side_flag -S)
    set(calls ${dir}/soapServer.cpp)
  else()
    message(FATAL_ERROR "korval_gsoap_generate: CLIENT or SERVER, not ${side}")
  endif()
  set(shards 1)
  set(serialisers ${dir}/soapC.cpp)
  if(arg_SHARDS GREATER 1)
    set(shards ${arg_SHARDS})
    set(serialisers "")
    foreach(n RANGE 1 ${shards})
      list(APPEND serialisers ${dir}/soapC_${n}.cpp)
    endforeach()
  endif()
  set(sources ${serialisers} ${calls})
  get_filename_component(name ${interface} NAME)
  string(TOLOWER ${side} side_name)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${sources} ${dir}/soapH.h ${dir}/soapStub.h
    COMMAND ${CMAKE_COMMAND} -DSOAPCPP2=${KORVAL_SOAPCPP2} -DSIDE=${side_flag} -DIMPORT=${KORVAL_GSOAP_IMPORT_DIR}
            -DSHARE=${KORVAL_GSOAP_SHARE_DIR} -DINTERFACE=${interface} -DDIR=${dir} -DSHARDS=${shards}
            -P ${KORVAL_GSOAP_GENERATE_SCRIPT}
    WORKING_DIRECTORY ${dir}
    DEPENDS ${interface} ${KORVAL_GSOAP_GENERATE_SCRIPT}
    COMMENT "Generating the SOAP ${side_name} code of ${name}"
    VERBATIM)
  # Generated code is not ours to keep warning-free.
  set_source_files_properties(${sources} PROPERTIES GENERATED TRUE COMPILE_OPTIONS -w)
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()

# The ONVIF serialisers are the largest file of the library by far: in eight
# parts they are no longer what every build waits for at the end.
korval_gsoap_generate(${CMAKE_SOURCE_DIR}/src/onvif/korval_onvif.h ${CMAKE_BINARY_DIR}/generated/onvif CLIENT
                      KORVAL_GSOAP_SOURCES SHARDS 8)
# The definition declares xsd:duration (from gSOAP's custom headers) and
# xsd:dateTime as types of its own; their serialisers are ours
# (src/onvif/soap_time_types.cpp), which bound what a device sends.
list(APPEND KORVAL_SOAP_SOURCES ${KORVAL_GSOAP_SOURCES})
list(APPEND KORVAL_EXTRA_LIBS korval_gsoap_engine)
