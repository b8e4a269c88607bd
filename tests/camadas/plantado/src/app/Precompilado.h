#pragma once
inline constexpr int Margem = 7;
