# The manual's figures of the example plants (docs/guide/figures.md), drawn by gasprops as SVG:
# each kind for the CGAM plant and the Rankine cycle, docs/figures/<plant>-<kind>.svg.
#   cmake -DGASPROPS=<gasprops> -DSOURCE_DIR=<source tree> -DOUTPUT_DIR=<dir> [-DCHECK=ON] -P PlantFigures.cmake
# CHECK: the figures drawn into OUTPUT_DIR are compared with the committed ones, and any that
# differs fails the run with how to regenerate it.
set(plants "cgam=cgam.toml" "rankine=steam-boiler-rankine.toml")
set(kinds flowsheet exergy tq ts)

file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(stale "")
foreach(plant IN LISTS plants)
    string(REPLACE "=" ";" pair ${plant})
    list(GET pair 0 name)
    list(GET pair 1 file)
    foreach(kind IN LISTS kinds)
        set(figure ${name}-${kind}.svg)
        execute_process(
            COMMAND ${GASPROPS} plant ${SOURCE_DIR}/examples/${file} --figure ${kind} --output ${OUTPUT_DIR}/${figure}
            RESULT_VARIABLE status
            ERROR_VARIABLE messages)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "gasprops plant examples/${file} --figure ${kind} failed:\n${messages}")
        endif()
        if(CHECK)
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT_DIR}/${figure} ${SOURCE_DIR}/docs/figures/${figure}
                RESULT_VARIABLE differs)
            if(differs)
                list(APPEND stale docs/figures/${figure})
            endif()
        endif()
    endforeach()
endforeach()
if(stale)
    list(JOIN stale ", " stale)
    message(FATAL_ERROR "${stale} out of date: regenerate with `cmake --build <build dir> --target plant_figures` "
                        "and commit them")
endif()
