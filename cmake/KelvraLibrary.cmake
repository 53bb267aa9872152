# Sources of a target compile in batches of KELVRA_UNITY_BATCH_SIZE files, so that the headers
# they share are read once a batch.
function(kelvra_unity target)
    if(KELVRA_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${KELVRA_UNITY_BATCH_SIZE})
    endif()
endfunction()

# One static library per subsystem folder; sources are picked up from the folder unless SOURCES
# names them.
function(kelvra_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
    if(ARG_SOURCES)
        set(_sources ${ARG_SOURCES})
    else()
        file(GLOB _sources CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    endif()
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_precompile_headers(${name} PRIVATE <QtCore/QtCore>)
    kelvra_unity(${name})
endfunction()

# One QtTest executable per tst_*.cpp file in the calling folder.
function(kelvra_tests subsystem)
    cmake_parse_arguments(ARG "DRAIN_DETACHED_WORK" "" "LINKS;ENVIRONMENT" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    foreach(_file ${_tests})
        get_filename_component(_stem "${_file}" NAME_WE)
        set(_target "${subsystem}_${_stem}")
        add_executable(${_target} "${_file}")
        # Suites with a store wait for its detached work before the application goes.
        if(ARG_DRAIN_DETACHED_WORK)
            target_sources(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common/DrainDetachedWork.cpp")
        endif()
        target_link_libraries(${_target} PRIVATE Qt6::Test ${ARG_LINKS})
        target_include_directories(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
        add_test(NAME ${_target} COMMAND ${_target})
        set_tests_properties(${_target} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELVRA_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR};${ARG_ENVIRONMENT}"
            TIMEOUT 300)
    endforeach()
endfunction()
