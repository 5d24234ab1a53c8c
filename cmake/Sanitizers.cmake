# -DTAMBREL_SANITIZE=address,undefined builds everything with those sanitizers.
set(TAMBREL_SANITIZE "" CACHE STRING "Comma-separated list of sanitizers, empty for none")
# JUCE's module sources are a few very large files that take three times as
# long to compile instrumented (measured: 1220 s against 367 s of one core).
# Left uninstrumented, our code is still checked in full: every allocation,
# JUCE's included, goes through the sanitizer's allocator, and the memory
# functions JUCE calls are intercepted. ThreadSanitizer needs every file
# instrumented to see JUCE's atomics, so it always instruments JUCE.
option(TAMBREL_SANITIZE_JUCE "Instrument JUCE's own module sources too" OFF)
if(TAMBREL_SANITIZE)
    add_compile_options(-fsanitize=${TAMBREL_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAMBREL_SANITIZE})
    add_compile_definitions(TAMBREL_SANITIZED=1)
endif()

# Called where the JUCE modules are compiled (the library's target).
function(tambrel_sanitize_our_code_only)
    if(TAMBREL_SANITIZE AND NOT TAMBREL_SANITIZE_JUCE AND NOT TAMBREL_SANITIZE MATCHES "thread")
        set_source_files_properties(${TAMBREL_JUCE_MODULE_SOURCES} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all")
    endif()
endfunction()
