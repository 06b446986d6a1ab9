// The graphics adapters a run can be given, by name: what each offers of the four modes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

enum class Adapter { Vga, Ega, Cga, Hercules, None };

struct AdapterEntry {
  Adapter adapter;
  std::string_view name;
  AdapterState offers;
};

// VGA offers modes 12, 9 and 2; EGA 9 and 2; CGA 2; Hercules 3 only; none no graphics mode.
inline constexpr std::array<AdapterEntry, 5> kAdapters = {{
    {Adapter::Vga,
     "vga",
     {.offersMode2 = true, .offersMode9 = true, .offersMode12 = true, .offersMode3 = false}},
    {Adapter::Ega,
     "ega",
     {.offersMode2 = true, .offersMode9 = true, .offersMode12 = false, .offersMode3 = false}},
    {Adapter::Cga,
     "cga",
     {.offersMode2 = true, .offersMode9 = false, .offersMode12 = false, .offersMode3 = false}},
    {Adapter::Hercules,
     "hercules",
     {.offersMode2 = false, .offersMode9 = false, .offersMode12 = false, .offersMode3 = true}},
    {Adapter::None,
     "none",
     {.offersMode2 = false, .offersMode9 = false, .offersMode12 = false, .offersMode3 = false}},
}};

AdapterState Offers(Adapter which);

// The adapter called `name` in the table, or nullopt.
std::optional<Adapter> AdapterNamed(std::string_view name);

// The names of the table, as "vga, ega, cga, hercules or none".
std::string AdapterNames();

}  // namespace platform
