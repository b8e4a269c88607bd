#pragma once
struct Modelo {};
