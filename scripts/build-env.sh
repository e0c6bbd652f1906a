# Sourced by the build scripts: compiles through ccache when it is installed, so a build reuses
# the object files of earlier builds, also those of another clone of the project (paths are
# taken relative to the clone, and the clone's folder is left out of the cache key).
if command -v ccache > /dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_BASEDIR="$(pwd)"
  export CCACHE_BASEDIR CCACHE_NOHASHDIR=1
  # Preprocessed mode: a header that __has_include finds later is noticed too.
  export CCACHE_NODIRECT=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
fi
