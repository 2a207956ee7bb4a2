# Fails unless the newest entry of packaging/changelog and the newest release in each metainfo are
# the project's version, so a release cannot leave its history behind.
# cmake -DVERSION=<x.y.z> -DSOURCE_DIR=<repository> -P CheckVersion.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${SOURCE_DIR}/packaging/changelog newestEntry LIMIT_COUNT 1)
string(REGEX MATCH "^zandril32 \\(([^)]*)\\)" entry "${newestEntry}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "packaging/changelog: the newest entry is for version '${CMAKE_MATCH_1}', "
                        "not ${VERSION}")
endif()

foreach(name org.example.zandril32.metainfo.xml org.example.zandril32.plant.metainfo.xml)
    file(READ ${SOURCE_DIR}/packaging/${name} metainfo)
    string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo}")
    if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        message(FATAL_ERROR "packaging/${name}: the newest release is '${CMAKE_MATCH_1}', not ${VERSION}")
    endif()
endforeach()
