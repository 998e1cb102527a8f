// How the category file writes a category's name: one word, blanks as "_", the path joined with ":".
#pragma once

#include <string>
#include <vector>

// The file's name of the category with this path (names from the broadest): every blank or
// control byte becomes "_", the names are joined with ":".
std::string CategoryFileName(const std::vector<std::string>& path);
// A name typed as the site shows it ("Antiques & Art:Antiques"), written as the file writes it.
std::string CategoryFileWord(const std::string& typed);
