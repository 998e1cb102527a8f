// Word lists for the generated catalog: categories with their goods, title words, sellers, places.
#include "loaders/generator_words.h"

const std::vector<GeneratedCategory>& GeneratedCategories() {
  static const std::vector<GeneratedCategory> categories = {
      {{"Antiques", "Furniture"}, {"Oak Dresser", "Rocking Chair", "Pine Blanket Chest", "Walnut Side Table", "Mirror"},
       {"Victorian", "Eastlake", "Mission", "Country", "Primitive"}, 2500, 40000},
      {{"Antiques", "Silver"}, {"Sterling Spoon Set", "Tea Service", "Napkin Rings", "Candlesticks", "Sugar Tongs"},
       {"Gorham", "Towle", "Coin Silver", "Reed & Barton", "Wallace"}, 999, 25000},
      {{"Books", "Fiction"}, {"First Edition", "Hardcover Novel", "Paperback Lot", "Signed Copy", "Book Club Edition"},
       {"Hemingway", "Steinbeck", "Stephen King", "Tolkien", "Agatha Christie"}, 99, 5000},
      {{"Books", "Children's"}, {"Picture Book", "Little Golden Book", "Nancy Drew", "Hardy Boys", "Pop-Up Book"},
       {"Dr. Seuss", "Golden Press", "Grosset", "Scholastic", "Disney"}, 99, 2500},
      {{"Coins & Stamps", "Coins", "US"}, {"Morgan Dollar", "Walking Liberty Half", "Buffalo Nickel", "Proof Set", "Wheat Cent Roll"},
       {"1921", "1943", "1881-S", "1964", "1909"}, 199, 15000},
      {{"Coins & Stamps", "Stamps"}, {"Plate Block", "First Day Cover", "Mint Sheet", "Used Lot", "Airmail Set"},
       {"US", "Canada", "Great Britain", "Germany", "Worldwide"}, 99, 5000},
      {{"Collectibles", "Decorative & Holiday", "Christmas"}, {"Ornament", "Nativity Set", "Santa Figure", "Light Set", "Tree Topper"},
       {"Radko", "Department 56", "Hallmark", "Shiny Brite", "Blown Glass"}, 199, 6000},
      {{"Collectibles", "Figurines"}, {"Figurine", "Bell", "Plate", "Music Box", "Thimble"},
       {"Hummel", "Lladro", "Precious Moments", "Royal Doulton", "Boyds Bears"}, 499, 20000},
      {{"Collectibles", "Advertising", "Soda"}, {"Tin Sign", "Bottle Opener", "Serving Tray", "Thermometer", "Glass"},
       {"Coca-Cola", "Pepsi", "Dr Pepper", "7Up", "Nehi"}, 299, 12000},
      {{"Computers", "Laptops"}, {"Laptop", "Notebook", "Docking Station", "Battery", "Power Adapter"},
       {"IBM ThinkPad", "Dell Inspiron", "Toshiba Satellite", "Compaq Armada", "Sony Vaio"}, 2500, 90000},
      {{"Computers", "Components"}, {"Hard Drive", "Memory 256MB", "Video Card", "CD-RW Drive", "Motherboard"},
       {"Maxtor", "Kingston", "ATI", "Creative", "Asus"}, 500, 20000},
      {{"Jewelry & Gemstones", "Rings"}, {"Diamond Ring", "Wedding Band", "Opal Ring", "Signet Ring", "Cocktail Ring"},
       {"14K Gold", "Sterling", "Platinum", "10K", "18K White Gold"}, 999, 80000},
      {{"Music", "Records"}, {"LP", "45 rpm Lot", "Picture Disc", "Box Set", "Promo Single"},
       {"Beatles", "Elvis", "Rolling Stones", "Motown", "Jazz"}, 99, 8000},
      {{"Music", "CDs"}, {"CD", "Import CD", "Soundtrack", "Greatest Hits", "Live CD"},
       {"Pearl Jam", "Madonna", "U2", "Nirvana", "Dave Matthews"}, 99, 2000},
      {{"Pottery & Glass", "Art Pottery"}, {"Vase", "Bowl", "Jardiniere", "Ewer", "Planter"},
       {"Roseville", "Weller", "McCoy", "Hull", "Van Briggle"}, 1500, 30000},
      {{"Pottery & Glass", "Glass", "Depression"}, {"Cake Plate", "Pitcher", "Sherbet Set", "Butter Dish", "Candy Dish"},
       {"Pink", "Green", "Cobalt", "Jadeite", "Vaseline"}, 499, 9000},
      {{"Sports", "Memorabilia", "Baseball"}, {"Signed Baseball", "Rookie Card", "Jersey", "Bobblehead", "Program"},
       {"Mickey Mantle", "Cal Ripken", "Mark McGwire", "Babe Ruth", "Ichiro"}, 499, 50000},
      {{"Sports", "Golf"}, {"Driver", "Putter", "Iron Set", "Golf Balls", "Bag"},
       {"Callaway", "Ping", "Titleist", "TaylorMade", "Cobra"}, 999, 30000},
      {{"Toys & Hobbies", "Diecast"}, {"Car Lot", "Redline", "Truck", "Race Car", "Gift Set"},
       {"Hot Wheels", "Matchbox", "Ertl", "Corgi", "Tonka"}, 99, 6000},
      {{"Toys & Hobbies", "Action Figures"}, {"Action Figure", "Playset", "Carded Figure", "Vehicle", "Lot of Figures"},
       {"Star Wars", "G.I. Joe", "Transformers", "He-Man", "Star Trek"}, 199, 15000},
  };
  return categories;
}

const std::vector<const char*> TITLE_OPENERS = {"", "", "", "Vintage", "RARE", "NEW", "Antique", "HUGE",
                                                "Estate", "Old", "NIB", "Beautiful", "Mint", "L@@K"};
const std::vector<const char*> TITLE_CLOSERS = {"", "", "", "NR", "No Reserve", "LOOK!", "Mint", "Excellent",
                                                "w/ Box", "1950s", "1960s", "L@@K", "Great Gift", "NR!!"};
const std::vector<const char*> SELLER_WORDS = {"antique", "treasure", "barn", "attic", "golden", "coin", "vintage",
                                               "lucky", "eagle", "maple", "river", "bargain", "collector", "dealer",
                                               "grandma", "retro", "toy", "mountain", "prairie", "oldies"};
const std::vector<const char*> PLACES = {"Chicago, IL", "Portland, OR", "Austin, TX", "Columbus, OH", "Tampa, FL",
                                         "Denver, CO", "Boston, MA", "San Jose, CA", "Nashville, TN", "Omaha, NE",
                                         "Toronto, Ontario", "London", "Sydney"};
const std::vector<const char*> DESCRIPTION_SENTENCES = {
    "Up for auction is the item shown in the picture.",
    "It comes from a smoke-free home and has been kept in storage for years.",
    "Condition is very good for its age, with light wear consistent with use.",
    "Please see the photos, they are part of the description.",
    "Buyer pays actual shipping; insurance is optional but recommended.",
    "Payment by money order, cashier's check or PayPal within 10 days of the auction's end.",
    "Personal checks must clear before shipping.",
    "I will combine shipping on multiple wins.",
    "Feel free to email me with any questions before bidding.",
    "Bid with confidence and check my feedback!",
    "International bidders welcome, please ask for a shipping quote first.",
    "Thanks for looking & good luck!",
};
