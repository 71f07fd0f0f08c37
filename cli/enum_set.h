// A set of the values of a small enum, usable in constant tables.
#pragma once

#include <initializer_list>

namespace radview {

template <class Enum>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<Enum> members) {
    for (const Enum member : members) bits_ |= bit(member);
  }

  constexpr bool has(Enum member) const { return (bits_ & bit(member)) != 0; }

 private:
  static constexpr unsigned bit(Enum member) { return 1u << static_cast<unsigned>(member); }

  unsigned bits_ = 0;
};

}  // namespace radview
