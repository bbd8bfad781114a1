# Checks of a macOS build: the oldest toolchain the code is checked against,
# and a utf8proc that a signed release can load.

macro(drovane_check_macos_toolchain)
  # The oldest toolchain stated for the tool: Xcode 14.1, whose Apple clang 14
  # and macOS 13 SDK bring a libc++ of the level that the C++20 code is
  # checked against. The libc++ of the macOS 12 SDK lacks parts of C++20.
  set(DROVANE_MIN_APPLE_CLANG 14.0)
  set(DROVANE_MIN_MACOS_SDK 13.0)
  # One string: a semicolon in a list of strings would split it.
  string(CONCAT toolchain_hint "drovane needs Xcode 14.1 or later (Apple clang "
         "${DROVANE_MIN_APPLE_CLANG}, macOS SDK ${DROVANE_MIN_MACOS_SDK}); see docs/macos.md.")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang"
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS DROVANE_MIN_APPLE_CLANG)
    message(FATAL_ERROR "Apple clang ${CMAKE_CXX_COMPILER_VERSION} is too old: " "${toolchain_hint}")
  endif()
  set(sdk macosx)
  if(CMAKE_OSX_SYSROOT)
    set(sdk ${CMAKE_OSX_SYSROOT})
  endif()
  execute_process(COMMAND xcrun --sdk ${sdk} --show-sdk-version
    OUTPUT_VARIABLE DROVANE_MACOS_SDK OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE sdk_query ERROR_QUIET)
  if(sdk_query EQUAL 0 AND DROVANE_MACOS_SDK VERSION_LESS DROVANE_MIN_MACOS_SDK)
    message(FATAL_ERROR "The macOS ${DROVANE_MACOS_SDK} SDK is too old: " "${toolchain_hint}")
  endif()
endmacro()

macro(drovane_find_static_utf8proc)
  # A signed release runs with the hardened runtime, whose library validation
  # refuses at launch any library not signed by Apple or by the tool's own
  # team: a package manager's utf8proc dylib would get the tool killed. So on
  # macOS utf8proc is linked in, from its static archive only.
  find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a)
  if(NOT UTF8PROC_LIBRARY MATCHES "\\.a$")
    message(FATAL_ERROR "drovane links utf8proc statically on macOS, and no libutf8proc.a "
      "was found (UTF8PROC_LIBRARY: ${UTF8PROC_LIBRARY}). A dynamic utf8proc would be refused "
      "by library validation in a signed release. Build utf8proc as a static library and "
      "pass its prefix in CMAKE_PREFIX_PATH, or name the archive with "
      "-DUTF8PROC_LIBRARY=<path>/libutf8proc.a; see docs/macos.md.")
  endif()
  # Every architecture of the binary must be in the archive too.
  execute_process(COMMAND lipo -archs ${UTF8PROC_LIBRARY}
    OUTPUT_VARIABLE utf8proc_archs OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE lipo_query ERROR_QUIET)
  if(lipo_query EQUAL 0)
    separate_arguments(utf8proc_archs)
    foreach(arch ${CMAKE_OSX_ARCHITECTURES})
      if(NOT arch IN_LIST utf8proc_archs)
        message(FATAL_ERROR "${UTF8PROC_LIBRARY} holds ${utf8proc_archs}, not ${arch}, which "
          "this build makes (CMAKE_OSX_ARCHITECTURES: ${CMAKE_OSX_ARCHITECTURES}); build "
          "utf8proc for it as well, see docs/macos.md.")
      endif()
    endforeach()
  endif()
endmacro()
