// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the layouts were drawn for: the font, and the frame their outer sizes include.

// The window font: "MS Sans Serif", 11 px.
inline constexpr const char* kDesignFontFamily = "MS Sans Serif";
inline constexpr int kDesignFontPixels = 11;
// Headings: the same face, bold, 19 px (14 pt at 96 dpi).
inline constexpr int kHeadingFontPixels = 19;

// The classic frame: 4 px on each side and a 19 px title.
inline constexpr int kDesignFrameWidth = 8;
inline constexpr int kDesignFrameHeight = 27;
