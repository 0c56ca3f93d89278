# Makes the main and options scripts of a variant of a machine game that
# differs from the game's first variant only in its four coin values:
#   cmake -DMAIN=<main script> -DOPTIONS=<options script>
#         -DBASE_LIMITS=<first variant's limits> -DLIMITS=<variant's limits>
#         -DOUT_MAIN=<file> -DOUT_OPTIONS=<file> -P CoinVariant.cmake
#
# The first variant's scripts are the model. Every place where they speak
# of a coin value speaks of the variant's instead:
# - the coin-value signs: the main script cuts "Value_25Cent", "Value_50Cent",
#   "Value_1Dollar" and "Value_5Dollar" (by coin index, whatever the value)
#   from pics/slot/coinvalues.bmp, one 54 x 16 sign per value in the order of
#   kSigns below (pics/slot/slot.pic draws them in that order);
# - the options' radio buttons ("25 cents a coin");
# - the welcome text ("Coins of 25 cents to 5 dollars").
# Each of these must stand in the model exactly once, so that a model that
# was changed without this script fails the build instead of making a
# variant that still shows the first variant's values.
foreach(var MAIN OPTIONS BASE_LIMITS LIMITS OUT_MAIN OUT_OPTIONS)
  if(NOT ${var})
    message(FATAL_ERROR "CoinVariant.cmake: ${var} is needed")
  endif()
endforeach()

# The coin values that have a sign, in cents, in the order of the signs.
set(kSigns 1 2 5 10 20 25 50 100 200 500 1000 2000 2500 5000 10000)
set(kSignWidth 54)

# The four coin values of a limits script, in cents.
function(read_coin_values file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*BETLIMITS[ \t]*=")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: one BETLIMITS line is needed")
  endif()
  string(REGEX REPLACE "^[ \t]*BETLIMITS[ \t]*=[ \t]*" "" values "${lines}")
  string(REGEX REPLACE "[ \t]*,[ \t]*" ";" values "${values}")
  string(STRIP "${values}" values)
  list(LENGTH values count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "${file}: BETLIMITS needs four coin values")
  endif()
  set(cents)
  foreach(value IN LISTS values)
    if(NOT value MATCHES "^([0-9]+)(\\.([0-9]*))?$")
      message(FATAL_ERROR "${file}: \"${value}\" is no coin value")
    endif()
    set(whole "${CMAKE_MATCH_1}")
    set(fraction "${CMAKE_MATCH_3}00")
    string(SUBSTRING "${fraction}" 0 2 fraction)
    string(SUBSTRING "${CMAKE_MATCH_3}000" 2 -1 rest)
    if(NOT rest MATCHES "^0*$")
      message(FATAL_ERROR "${file}: \"${value}\" is no whole number of cents")
    endif()
    string(REGEX REPLACE "^0(.)" "\\1" fraction "${fraction}")
    math(EXPR value "${whole} * 100 + ${fraction}")
    list(APPEND cents ${value})
  endforeach()
  set(${out} ${cents} PARENT_SCOPE)
endfunction()

# "25 cents", "1 dollar", "10 dollars".
function(coin_words cents out)
  if(cents LESS 100)
    set(unit cent)
    set(count ${cents})
  else()
    math(EXPR rest "${cents} % 100")
    if(NOT rest EQUAL 0)
      message(FATAL_ERROR "CoinVariant.cmake: ${cents} cents have no words")
    endif()
    math(EXPR count "${cents} / 100")
    set(unit dollar)
  endif()
  if(NOT count EQUAL 1)
    set(unit "${unit}s")
  endif()
  set(${out} "${count} ${unit}" PARENT_SCOPE)
endfunction()

# The sign's x on coinvalues.bmp.
function(sign_x cents out)
  list(FIND kSigns ${cents} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "CoinVariant.cmake: no sign shows ${cents} cents")
  endif()
  math(EXPR x "${index} * ${kSignWidth}")
  set(${out} ${x} PARENT_SCOPE)
endfunction()

# text with the one `from` replaced by `to`.
function(replace_once text from to name out)
  string(FIND "${text}" "${from}" first)
  string(FIND "${text}" "${from}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "CoinVariant.cmake: \"${from}\" must stand once in ${name}")
  endif()
  string(LENGTH "${from}" size)
  string(SUBSTRING "${text}" 0 ${first} head)
  math(EXPR after "${first} + ${size}")
  string(SUBSTRING "${text}" ${after} -1 tail)
  set(${out} "${head}${to}${tail}" PARENT_SCOPE)
endfunction()

read_coin_values("${BASE_LIMITS}" base)
read_coin_values("${LIMITS}" mine)
get_filename_component(limitsName "${LIMITS}" NAME)
get_filename_component(mainName "${MAIN}" NAME)
get_filename_component(optionsName "${OPTIONS}" NAME)
file(READ "${MAIN}" main)
file(READ "${OPTIONS}" options)

set(names Value_25Cent Value_50Cent Value_1Dollar Value_5Dollar)
foreach(i RANGE 3)
  list(GET base ${i} from)
  list(GET mine ${i} to)
  list(GET names ${i} name)
  sign_x(${from} fromX)
  sign_x(${to} toX)
  replace_once("${main}" "${name} = ${fromX}, 0, " "${name} = ${toX}, 0, " "${mainName}" main)
  # Through a mark of its own, so that a value that moves to another index
  # (50 cents second here, first there) is not met twice.
  coin_words(${from} fromWords)
  replace_once("${options}" "\"${fromWords} a coin\"" "\"@coin${i}@\"" "${optionsName}" options)
endforeach()
foreach(i RANGE 3)
  list(GET mine ${i} to)
  coin_words(${to} toWords)
  replace_once("${options}" "\"@coin${i}@\"" "\"${toWords} a coin\"" "${optionsName}" options)
endforeach()
list(GET base 0 low)
list(GET base 3 high)
coin_words(${low} fromLow)
coin_words(${high} fromHigh)
list(GET mine 0 low)
list(GET mine 3 high)
coin_words(${low} toLow)
coin_words(${high} toHigh)
replace_once("${main}" "Coins of ${fromLow} to ${fromHigh}" "Coins of ${toLow} to ${toHigh}" "${mainName}" main)

set(head "; script\n; Made by the build from ${mainName} for the coin values of ${limitsName}.\n")
replace_once("${main}" "; script\n" "${head}" "${mainName}" main)
set(head "; script\n; Made by the build from ${optionsName} for the coin values of ${limitsName}.\n")
replace_once("${options}" "; script\n" "${head}" "${optionsName}" options)
file(WRITE "${OUT_MAIN}" "${main}")
file(WRITE "${OUT_OPTIONS}" "${options}")
