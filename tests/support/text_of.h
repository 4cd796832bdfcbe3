// The texts of a value, as std::string for comparisons: what printing it
// writes, and what its toString() gives.
//
//   EXPECT_EQ(printed(key), "[I32]");
//   EXPECT_EQ(textOf(attribute), "12");
#ifndef TESTS_SUPPORT_TEXT_OF_H
#define TESTS_SUPPORT_TEXT_OF_H

#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

template <class T, class = void>
struct HasStreamOperator : std::false_type {};
template <class T>
struct HasStreamOperator<
    T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

// What out << value writes, or value.print(out) for a type without <<.
template <class T>
std::string printed(const T& value) {
  std::ostringstream out;
  if constexpr (HasStreamOperator<T>::value) out << value;
  else value.print(out);
  return out.str();
}

template <class T>
std::string textOf(const T& value) {
  return value.toString().c_str();
}

#endif
