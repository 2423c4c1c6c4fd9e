// Conversions between wide strings and UTF-8.
