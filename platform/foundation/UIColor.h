/*
 * Defines an RGBA colour value with factory functions for named colours and for 0-255 design
 * values. Equality compares all four components exactly, so two colours built along different
 * routes can differ.
 */
#pragma once
// RGBA colours (components 0-1), compared exactly: the link label tells links
// apart by their exact colour.

#include <optional>
#include <string>

struct UIColor {
  // A default-constructed colour is opaque black.
  double red = 0, green = 0, blue = 0, alpha = 1;
  // Example: rgb255(128, 128, 128) gives 128/255 ≈ 0.502, which is not equal to grayColor()'s 0.5.
  bool operator==(const UIColor&) const = default;

  static UIColor colorWithRed_green_blue_alpha(double r, double g, double b, double a) { return {r, g, b, a}; }
  static UIColor colorWithWhite_alpha(double w, double a) { return {w, w, w, a}; }
  // From 0-255 components, as the app's designs give colours.
  static UIColor rgb255(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

  static UIColor blackColor() { return {0, 0, 0, 1}; }
  static UIColor whiteColor() { return {1, 1, 1, 1}; }
  static UIColor clearColor() { return {0, 0, 0, 0}; }
  static UIColor redColor() { return {1, 0, 0, 1}; }
  static UIColor greenColor() { return {0, 1, 0, 1}; }
  static UIColor blueColor() { return {0, 0, 1, 1}; }
  static UIColor grayColor() { return {0.5, 0.5, 0.5, 1}; }
  static UIColor lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static UIColor darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
  static UIColor orangeColor() { return {1, 0.5, 0, 1}; }

  // Keeps the three colour components and replaces only alpha.
  UIColor colorWithAlphaComponent(double a) const { return {red, green, blue, a}; }
};
