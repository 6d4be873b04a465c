# Runs soapcpp2 over an interface definition (cmake -P, from the build step
# that korval_gsoap_generate() sets up) and, when asked for SHARDS > 1, deals
# the serialisers out over that many soapC_<n>.cpp files of about equal size,
# so that they compile side by side instead of as one long file.
#
#   -DSOAPCPP2=<program> -DSIDE=<-C client or -S server>
#   -DIMPORT=<gSOAP import directory> -DSHARE=<gSOAP share directory>
#   -DINTERFACE=<definition> -DDIR=<output directory> -DSHARDS=<n>
#
# soapcpp2 writes a banner on every run; its messages are shown only when it
# fails. -L no sample library, -x no sample messages, -2 SOAP 1.2, -w no
# schema files.
set(FLAGS ${SIDE} -L -x -2 -w -I${IMPORT} -I${SHARE})
if(SHARDS GREATER 1)
  # Many small pieces (-f: serialisers per file) so that the shards come out
  # even; the pieces are joined in order and then removed.
  file(GLOB stale ${DIR}/soapC_*.cpp)
  if(stale)
    file(REMOVE ${stale})
  endif()
  list(APPEND FLAGS -f10)
endif()
execute_process(COMMAND ${SOAPCPP2} ${FLAGS} -d ${DIR} ${INTERFACE}
  WORKING_DIRECTORY ${DIR}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "soapcpp2 failed on ${INTERFACE}:\n${out}")
endif()
if(NOT SHARDS GREATER 1)
  return()
endif()

file(GLOB pieces ${DIR}/soapC_[0-9][0-9][0-9].cpp)
list(SORT pieces)
if(NOT pieces)
  message(FATAL_ERROR "soapcpp2 wrote no serialiser files for ${INTERFACE}")
endif()
set(total 0)
foreach(piece ${pieces})
  file(SIZE ${piece} size)
  math(EXPR total "${total} + ${size}")
endforeach()

# Piece i goes to the shard its running total falls in; every shard is
# written, empty ones too, so that the build always finds the same files.
set(shard 1)
set(sum 0)
set(group "")
foreach(piece ${pieces})
  file(SIZE ${piece} size)
  math(EXPR bound "${total} * ${shard} / ${SHARDS}")
  if(group AND sum GREATER_EQUAL bound AND shard LESS SHARDS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${group} OUTPUT_FILE ${DIR}/soapC_${shard}.cpp
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot write ${DIR}/soapC_${shard}.cpp")
    endif()
    math(EXPR shard "${shard} + 1")
    set(group "")
  endif()
  list(APPEND group ${piece})
  math(EXPR sum "${sum} + ${size}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${group} OUTPUT_FILE ${DIR}/soapC_${shard}.cpp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot write ${DIR}/soapC_${shard}.cpp")
endif()
while(shard LESS SHARDS)
  math(EXPR shard "${shard} + 1")
  file(WRITE ${DIR}/soapC_${shard}.cpp "/* no serialisers left for this part */\n")
endwhile()
file(REMOVE ${pieces})
