# The hardening a Debian package is expected to carry: checked string and memory functions
# (fortify, which needs an optimised build) and a relocation table made read-only once every
# symbol is bound at start (relro with bindnow). scripts/package.sh turns it on; it is off
# by default so that turning it on or off rebuilds only the trees that package. Sanitizer
# builds do their own checking.
option(VANTRIX_HARDEN "Build with the Debian hardening flags (fortify, relro, bindnow)" OFF)
if(NOT VANTRIX_HARDEN OR VANTRIX_SANITIZE)
  return()
endif()
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
