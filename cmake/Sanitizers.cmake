# QUORVENDA_SANITIZE: OFF, ON or "address" (AddressSanitizer with UBSan), or "thread"
# (ThreadSanitizer, which cannot be combined with AddressSanitizer).
string(TOLOWER "${QUORVENDA_SANITIZE}" QUORVENDA_SANITIZE_MODE)

if(QUORVENDA_SANITIZE_MODE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(QUORVENDA_SANITIZE_MODE MATCHES "^(on|yes|true|1|address)$")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(QUORVENDA_SANITIZE AND NOT QUORVENDA_SANITIZE_MODE MATCHES "^(off|no|false|0)$")
    message(FATAL_ERROR "QUORVENDA_SANITIZE must be OFF, ON, address or thread, not '${QUORVENDA_SANITIZE}'")
endif()
