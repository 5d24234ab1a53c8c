# Every file of ours that includes a JUCE module header parses a quarter of a
# million lines before its own code. Parsed once per target instead, a test
# file compiles in about half the time (7.1 s to 3.3 s measured) and most
# of the library's files in 10 to 50 % less.
option(TAMBREL_PRECOMPILE_HEADERS "Precompile JUCE's and the test framework's headers" ON)

# What most of our files include. More (the GUI extras, the audio utilities)
# makes a header so large that loading it costs what it saves.
set(TAMBREL_PRECOMPILED_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_gui_basics/juce_gui_basics.h>)

# The layers below the engine never see JUCE's GUI: their header holds the
# modules they may use, so a GUI include there is a file's own, and visible.
set(TAMBREL_GUI_FREE_PRECOMPILED_HEADERS
    <juce_dsp/juce_dsp.h>
    <juce_data_structures/juce_data_structures.h>)

# Precompiles the headers of a list (TAMBREL_PRECOMPILED_HEADERS or
# TAMBREL_GUI_FREE_PRECOMPILED_HEADERS) and any more given for a target.
function(tambrel_precompile_header_list target list)
    if(NOT TAMBREL_PRECOMPILE_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${${list}} ${ARGN})
    # Our files are compiled with our warnings, one of which changes what the
    # compiler predefines: the header must be compiled with them too, or it
    # does not fit the files it is for.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx"
        PROPERTIES COMPILE_OPTIONS "${TAMBREL_WARNING_FLAGS}")
    # JUCE's own module sources configure the library before they include
    # it, so they are compiled as they come.
    set_source_files_properties(${TAMBREL_JUCE_MODULE_SOURCES} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tambrel_precompile_headers target)
    tambrel_precompile_header_list(${target} TAMBREL_PRECOMPILED_HEADERS ${ARGN})
endfunction()

function(tambrel_precompile_gui_free_headers target)
    tambrel_precompile_header_list(${target} TAMBREL_GUI_FREE_PRECOMPILED_HEADERS ${ARGN})
endfunction()
