# -DTAMBREL_SANITIZE=address,undefined builds everything with those sanitizers.
set(TAMBREL_SANITIZE "" CACHE STRING "Comma-separated list of sanitizers, empty for none")
if(TAMBREL_SANITIZE)
    add_compile_options(-fsanitize=${TAMBREL_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TAMBREL_SANITIZE})
    add_compile_definitions(TAMBREL_SANITIZED=1)
endif()
