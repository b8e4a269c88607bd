#pragma once
int grade();
