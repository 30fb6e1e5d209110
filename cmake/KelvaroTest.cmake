# One place that registers every Qt Test executable with CTest.
#
#   kelvaro_add_test(NAME <name> SOURCES <files...> LIBRARIES <targets...>
#                    [TIMEOUT <seconds>] [LABEL <label>] [RESOURCE_LOCK <lock>] [PINNED])
#
# Each test runs on the offscreen platform in a private temporary folder. The time-out
# (300 s unless given) only catches a hang: a test waits for the events it needs, and on a
# busy two-core machine a long one takes several times its quiet time. PINNED
# registers the same test a second time pinned to one processor core, for code
# whose threads must not depend on the number of cores; pinned runs take turns.
function(kelvaro_add_test)
    cmake_parse_arguments(T "PINNED" "NAME;TIMEOUT;LABEL;RESOURCE_LOCK" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(NOT T_LABEL)
        set(T_LABEL unit)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBRARIES})
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/work/${T_NAME})
    file(MAKE_DIRECTORY ${workdir})
    set(names ${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${workdir})
    if(T_PINNED)
        find_program(TASKSET taskset REQUIRED)
        set(pinned_workdir ${CMAKE_CURRENT_BINARY_DIR}/work/${T_NAME}_pinned)
        file(MAKE_DIRECTORY ${pinned_workdir})
        add_test(NAME ${T_NAME}_pinned COMMAND ${TASKSET} -c 0 $<TARGET_FILE:${T_NAME}> WORKING_DIRECTORY ${pinned_workdir})
        list(APPEND names ${T_NAME}_pinned)
    endif()
    # Leak detection on. The allocation stacks are unwound the slow way, a few frames
    # deep: the outside libraries have no frame pointers, and the suppressions match
    # the library frames near each allocation. The libsanitizer of GCC 12 misreads
    # glibc's dynamic thread-local blocks and crashes its leak check now and then
    # unless the __tls_get_addr interceptor is off. GLib's slice allocator would keep
    # every GStreamer object's memory reachable, leaked or not: plain malloc instead.
    set(asan_options "detect_leaks=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/asan.supp:fast_unwind_on_malloc=0:malloc_context_size=4:intercept_tls_get_addr=0")
    foreach(name ${names})
        set_tests_properties(${name} PROPERTIES
            TIMEOUT ${T_TIMEOUT}
            LABELS ${T_LABEL}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;G_SLICE=always-malloc;ASAN_OPTIONS=${asan_options};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;HOME=${workdir}/home/${name};XDG_RUNTIME_DIR=${workdir}/run")
        set(locks ${T_RESOURCE_LOCK})
        # Pinned runs share core 0: one at a time, so each really has that core
        # (streaming tests otherwise lose packets to their neighbours).
        if(name MATCHES "_pinned$")
            list(APPEND locks core0)
        endif()
        if(locks)
            set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
        endif()
    endforeach()
endfunction()

# Registers one test executable for every tst_*.cpp in the calling folder
# (PINNED: each also pinned to one core).
function(kelvaro_add_tests_in_folder)
    cmake_parse_arguments(T "PINNED" "TIMEOUT" "LIBRARIES" ${ARGN})
    set(pinned)
    if(T_PINNED)
        set(pinned PINNED)
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${tests})
        get_filename_component(name ${source} NAME_WE)
        kelvaro_add_test(NAME ${name} SOURCES ${source} LIBRARIES ${T_LIBRARIES} TIMEOUT ${T_TIMEOUT} ${pinned})
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    endforeach()
endfunction()
