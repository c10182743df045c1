// The card model: cards are game objects of kind 2 that live in card groups (CardContainers,
// decks and hands). A group's pile lists its cards, element 0 the top; a card on the board keeps
// its group and its place in the pile. Symbol 0 of a set used for cards is the card back and never
// becomes a card.
//
// Position codes of a move: 0 the bottom, 1 the top, any other value a random place. Face codes:
// 0 face down, 1 face up, any other value leaves the face. These functions change only the model;
// the caller redraws.
#pragma once

#include <QString>

#include <vector>

// (group, set, symbol) of a card; -1, -1, -1 for anything else.
void GetCardInfo(int object, int& group, int& set, int& symbol);
// Every name of a card, as the logged-on player may read it: its symbol's name (or "Card" when its
// symbol is missing) when its face is shown to him (CardFaceShownToViewer), else "Card (?)"; "-"
// for an object that is no card.
QString GetCardName(int object);
// The cards among the objects listed at the location in HexObjects, in that order.
void GetCardsAtHex(int location, std::vector<int>& cards);
// True when some card lies on the map.
bool AnyCardOnBoard();
// Takes the card out of its old group's pile and puts it into the group's pile at the position,
// turning it as the face code says; its location is not touched.
void MoveCardToGroup(int card, int group, int position, int face);
// A random order of the list (fewer than two entries: unchanged, no random number drawn).
void ShuffleCards(std::vector<int>& cards);
// A face-down card of the group, set and symbol in the lowest free slot (reset to the values of a
// new card first), else in a new slot; not entered in any pile.
int NewCard(int group, int set, int symbol);
// The cards whose group is the group, in object order; 0 for a group that is not valid.
int CardsOfGroup(int group, std::vector<int>& cards);
// The cards of the group's pile, in pile order, with that set and symbol.
int CardsOfSymbol(int group, int set, int symbol, std::vector<int>& cards);
// counts[symbol] := the cards of the group and set per symbol of the set; the number counted, -1
// for a group that is not valid, -2 for a negative set.
int CountCardsPerSymbol(int group, int set, std::vector<int>& counts);
// Creates or frees cards so that each symbol s >= 1 of the set has wanted[s] cards in the group,
// then rebuilds the pile in object order. The new pile length; -1 bad group, -2 negative set.
int SetDeckComposition(int group, int set, const std::vector<int>& wanted);
// The groups of a kind (1 decks, 2 hands; negative: every group) in index order.
void GroupsOfKind(int kind, std::vector<int>& groups);
int CountGroupsOfKind(int kind);

// ---- moving cards, with their replay entries ---------------------------------------------------
// MoveCardToGroup for each listed card in order; with record (and a list that is not empty) a
// cards-to-group entry with the group the first card is in afterwards.
void MoveCardsToGroup(const std::vector<int>& cards, int group, int position, int face, bool record);
// The listed cards lying on the board leave it (each location re-rendered once) and go into the
// group; with record a cards-picked-up entry lists them.
void PickUpCards(const std::vector<int>& cards, int group, int position, int face, bool record);
// The same for every card on the board, in object order.
void MoveCardsOnBoardToGroup(int group, int position, int face, bool record);
// Puts the cards on the location (put last, no undo step), records the cards-placed entry and
// empties the list. A location outside the map changes nothing; listed objects that are no cards
// stay where they are and are not recorded.
void PlaceCardsOnMap(int location, std::vector<int>& cards);
// Shuffles the group's pile and records the shuffle with the new order.
void ShuffleGroup(int group);

// ---- card groups, dealing and the cards a viewer may see ---------------------------------------
// Appends a group of the kind (1 deck, 2 hand) named "Card Deck " or "Card Hand " + (the groups
// of that kind + 1): owner 0, open to all, empty pile. Answers its index.
int NewCardGroup(int kind);
// The cards of the group's pile that lie off the map, in pile order (element 0 the top); cards on
// the map keep their place in the pile but are neither dealt nor listed.
int OffMapPile(int group, std::vector<int>& cards);
// Deals from the deck in passes: in each pass every hand whose ticked entry is not 0, in the
// order of hands, gets the deck's top off-map card at the bottom of its pile, face down. Dealing
// stops after the pass in which total is reached, or when the deck runs out. dealt gets one list
// per entry of hands (empty for the hands not ticked). Answers the number of cards dealt.
int DealCards(int deck, const std::vector<int>& hands, const std::vector<int>& ticked, int total,
              std::vector<std::vector<int>>& dealt);
// A hand (kind 2) "Hidden to all" (visibility 1) belongs to its owner: only he and game-master
// rights see into it and act on its cards. A deal into it stays open to every dealer.
bool IsHiddenHand(int group);
// True when the logged-on player may be offered the group in a card window and act on the cards
// in it: every group but another player's hidden hand; every group with game-master rights.
bool CardGroupOpenToViewer(int group);
// The groups open to the logged-on player, in index order.
void CardGroupsOpenToViewer(std::vector<int>& groups);
// The one rule of every window that shows or acts on cards: true when the logged-on player may
// see the card's face. A card on the board shows it when it lies face up, to everybody. Off the
// board every face is shown with game-master rights and with every piece revealed; otherwise a
// card in a hidden hand shows it to the hand's owner only (face up or down), any other card when
// it is face up in a group open to all.
bool CardFaceShownToViewer(int card);
