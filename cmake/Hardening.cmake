# The hardening a distribution builds its packages with (Debian's dpkg-buildflags): a stack
# protector on every function with an array or an address taken, the checked forms of the string
# and memory functions, format strings that cannot come from data, position-independent
# programs, and a relocation table that is bound at start-up and then made read-only.

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# _FORTIFY_SOURCE needs optimisation (glibc warns about it at -O0, so Debug goes without); the
# compiler may already define it, at another level.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>"
                    "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
