// Two tables, one per language, pair the same key with its own text.
const std::vector<LocEntry>& LocalizedStringsEnglish() {
        {"play", "Play"},
}
const std::vector<LocEntry>& LocalizedStringsRussian() {
        {"play", "Играть"},
}
