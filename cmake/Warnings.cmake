# Warnings for our own sources only; the JUCE module sources compiled into the
# same targets keep JUCE's own settings.
set(TAMBREL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion -Wformat=2)

function(tambrel_set_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${TAMBREL_WARNING_FLAGS}")
endfunction()
