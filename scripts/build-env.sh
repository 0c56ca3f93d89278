# The build's environment, sourced by the scripts that build (test.sh,
# run.sh) from the repository's root. ccache keeps one cache for every
# checkout: paths below the repository's parent are hashed relative to the
# build folder and the build folder's own path is left out, so that a fresh
# clone next to another one hits what that one compiled.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/casino-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$(pwd -P)")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# ccache keys hold the locale (LANG and the LC_ variables that set the
# compiler's language): one locale for every build, or a user whose login
# sets none (a fresh account here) compiles everything again.
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES
