#pragma once
inline constexpr int Limite = 5;
