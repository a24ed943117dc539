# Debian's build flags with every hardening feature (DEB_BUILD_MAINT_OPTIONS=hardening=+all),
# as dpkg-buildflags gives them, added to this build's own. -ffile-prefix-map keeps the
# builder's source folder out of the program: debug information and __FILE__ name files from
# the tree's root.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind} OUTPUT_VARIABLE IC_DEB_${kind}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(IC_DEB_${kind} UNIX_COMMAND "${IC_DEB_${kind}}")
endforeach()
# dpkg-buildflags maps the folder it was run in; the tree's root is the one to map here. The
# optimisation and debug levels stay the build type's.
list(FILTER IC_DEB_CXXFLAGS EXCLUDE REGEX "^-f(file|debug)-prefix-map=|^-O|^-g")
# Position independent, as Debian's compiler makes programs anyway: said here, so it holds with
# any compiler.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(${IC_DEB_CPPFLAGS} ${IC_DEB_CXXFLAGS} -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
add_link_options(${IC_DEB_LDFLAGS})
