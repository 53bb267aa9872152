# Sources of a target compile in batches of KELVRA_UNITY_BATCH_SIZE files, so that the headers
# they share are read once a batch.
function(kelvra_unity target)
    if(KELVRA_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${KELVRA_UNITY_BATCH_SIZE})
    endif()
endfunction()

# Qt Core, precompiled once for every library: the libraries reuse it (their further definitions
# only add to Qt Core's own).
function(kelvra_precompiled_core target)
    if(NOT TARGET kelvra_core_pch)
        set(_source "${PROJECT_BINARY_DIR}/kelvra_core_pch.cpp")
        file(CONFIGURE OUTPUT "${_source}" CONTENT "// Compiles the precompiled header alone.\n")
        add_library(kelvra_core_pch OBJECT "${_source}")
        target_link_libraries(kelvra_core_pch PRIVATE Qt6::Core)
        target_precompile_headers(kelvra_core_pch PRIVATE <QtCore/QtCore>)
        set_target_properties(kelvra_core_pch PROPERTIES AUTOMOC OFF)
    endif()
    target_precompile_headers(${target} REUSE_FROM kelvra_core_pch)
endfunction()

# One library per subsystem folder, static unless KELVRA_SHARED_LIBRARIES is on; sources are
# picked up from the folder unless SOURCES names them.
function(kelvra_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
    if(ARG_SOURCES)
        set(_sources ${ARG_SOURCES})
    else()
        file(GLOB _sources CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    endif()
    if(KELVRA_SHARED_LIBRARIES)
        add_library(${name} SHARED ${_sources})
    else()
        add_library(${name} STATIC ${_sources})
    endif()
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    kelvra_precompiled_core(${name})
    kelvra_unity(${name})
endfunction()

# One QtTest executable per tst_*.cpp file in the calling folder. PRECOMPILE names headers, besides
# Qt Test, Qt Core and QCoro, that the folder's precompiled header holds. SPLIT runs a long suite
# as one test per test function, so that they run side by side: entries "tst_Name:fnA,fnB".
function(kelvra_tests subsystem)
    cmake_parse_arguments(ARG "DRAIN_DETACHED_WORK" "" "LINKS;ENVIRONMENT;PRECOMPILE;SPLIT" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    # A folder of three suites or more parses the common headers once: its suites reuse one
    # precompiled header, built with the folder's links (so with the same definitions).
    list(LENGTH _tests _count)
    if(_count GREATER_EQUAL 3)
        set(_pch ${subsystem}_tests_pch)
        set(_pch_source "${CMAKE_CURRENT_BINARY_DIR}/${_pch}.cpp")
        file(CONFIGURE OUTPUT "${_pch_source}" CONTENT "// Compiles the precompiled header alone.\n")
        add_library(${_pch} OBJECT "${_pch_source}")
        target_link_libraries(${_pch} PRIVATE Qt6::Test ${ARG_LINKS})
        target_include_directories(${_pch} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common")
        target_precompile_headers(${_pch} PRIVATE <QtCore/QtCore> <QtTest/QtTest>
            <QCoro/QCoroTask> ${ARG_PRECOMPILE})
        set_target_properties(${_pch} PROPERTIES AUTOMOC OFF)
    endif()
    foreach(_file ${_tests})
        get_filename_component(_stem "${_file}" NAME_WE)
        set(_target "${subsystem}_${_stem}")
        # moc reads the suite without include paths: it then skips the headers, which take
        # seconds a suite and change nothing in what it writes for a test class.
        set(_moc_dir "${CMAKE_CURRENT_BINARY_DIR}/${_target}_moc")
        add_custom_command(OUTPUT "${_moc_dir}/${_stem}.moc"
            COMMAND Qt6::moc "${_file}" -o "${_moc_dir}/${_stem}.moc"
            DEPENDS "${_file}" Qt6::moc
            COMMENT "Running moc for ${_stem}"
            VERBATIM)
        set_source_files_properties("${_file}" PROPERTIES SKIP_AUTOMOC ON)
        add_executable(${_target} "${_file}" "${_moc_dir}/${_stem}.moc")
        set_target_properties(${_target} PROPERTIES AUTOMOC OFF)
        # Suites with a store wait for its detached work before the application goes.
        if(ARG_DRAIN_DETACHED_WORK)
            target_link_libraries(${_target} PRIVATE kelvra_test_drain)
        endif()
        target_link_libraries(${_target} PRIVATE Qt6::Test ${ARG_LINKS})
        target_include_directories(${_target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/common"
            "${_moc_dir}")
        if(_pch)
            target_precompile_headers(${_target} REUSE_FROM ${_pch})
        endif()
        set(_functions "")
        foreach(_split ${ARG_SPLIT})
            string(REPLACE ":" ";" _parts "${_split}")
            list(GET _parts 0 _suite)
            if(_suite STREQUAL _stem)
                list(GET _parts 1 _names)
                string(REPLACE "," ";" _functions "${_names}")
            endif()
        endforeach()
        set(_tests "")
        if(_functions)
            foreach(_function ${_functions})
                add_test(NAME ${_target}_${_function} COMMAND ${_target} ${_function})
                list(APPEND _tests ${_target}_${_function})
            endforeach()
        else()
            add_test(NAME ${_target} COMMAND ${_target})
            set(_tests ${_target})
        endif()
        set_tests_properties(${_tests} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELVRA_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR};${ARG_ENVIRONMENT}"
            TIMEOUT 300)
    endforeach()
endfunction()

# Runs the suite `target` once more with the machine's zone set to each of ZONES. The runs go side
# by side with the suite's own run and with each other, so each keeps its settings in a home of
# its own: a setting one run stores for a moment (the interface language) is never what another
# run reads.
function(kelvra_zone_tests target)
    cmake_parse_arguments(ARG "" "" "ZONES" ${ARGN})
    foreach(_zone ${ARG_ZONES})
        string(REPLACE "/" "_" _suffix "${_zone}")
        set(_name ${target}_${_suffix})
        set(_home "${CMAKE_CURRENT_BINARY_DIR}/zone-homes/${_name}")
        file(MAKE_DIRECTORY "${_home}")
        add_test(NAME ${_name} COMMAND ${target})
        set_tests_properties(${_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=${_zone};HOME=${_home}" TIMEOUT 300)
    endforeach()
endfunction()
