# Runs the accuracy tool into WORK_DIR and fails when the committed docs/accuracy.md or
# docs/accuracy-*.svg differ from what it writes now.
# cmake -DACCURACY=<tool> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch dir> -P CheckReport.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
    COMMAND ${ACCURACY} report ${SOURCE_DIR}/data/reference ${WORK_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "accuracy failed: ${result}")
endif()

# Pairs of (written now, committed).
set(pairs "")
file(GLOB written RELATIVE ${WORK_DIR} ${WORK_DIR}/accuracy*)
foreach(name IN LISTS written)
    list(APPEND pairs ${WORK_DIR}/${name} ${SOURCE_DIR}/docs/${name})
endforeach()

set(stale "")
list(LENGTH pairs count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} now)
    list(GET pairs ${j} committed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${now} ${committed} RESULT_VARIABLE differs)
    if(differs)
        list(APPEND stale ${committed})
    endif()
endforeach()

# A committed figure the tool no longer writes.
file(GLOB committed RELATIVE ${SOURCE_DIR}/docs ${SOURCE_DIR}/docs/accuracy*)
foreach(name IN LISTS committed)
    if(NOT name IN_LIST written)
        list(APPEND stale "${SOURCE_DIR}/docs/${name} (no longer written: delete it)")
    endif()
endforeach()

if(stale)
    list(JOIN stale "\n  " listing)
    message(FATAL_ERROR "These files differ from what tools/accuracy writes now:\n  ${listing}\n"
                        "Look at the difference first (diff -u <committed file> ${WORK_DIR}/<its name>): a changed "
                        "figure may be a fault in the correlations or the tool, not only an out-of-date "
                        "file. Only once every change is understood and intended, regenerate them with\n"
                        "  cmake --build <build dir> --target accuracy_report\n"
                        "and commit the result.")
endif()
