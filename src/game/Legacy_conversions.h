// Turning an older-edition game, read into the game records, into the current model: unit
// templates, stack symbols, action values, force pools with the "Out of Play" pool, the default
// facing set and the terrain effects of line types. Each runs in time linear in objects plus
// classes.
#pragma once

#include <QString>
#include <QStringList>

// Card groups and cards of an older-edition game with a card set (its plain file name, looked for
// in the folder of the game file): the deck and hand pools become card groups, the card classes'
// card sets become unit sets. Nothing is moved: the files the card sets were made from are
// appended to `preserve`. An empty name does nothing.
void ImportLegacyCards(const QString& cardSetName, const QString& folder, QStringList& preserve);
// The index in UnitSymbolSets of the unit set made from card set k of that card set, -1 when none.
int FindLegacyCardSet(const QString& cardSetName, int k);
// The info pages named by the index file GameData.InfoPageFile + ".IPX" in the folder: picture
// pages from their ".B" files (copied beside as "I" n ".bmp"), text pages from their ".T" files.
// Nothing is moved: the index and the page files read are appended to `preserve`.
void ImportLegacyInfoPages(const QString& folder, QStringList& preserve);

// One template per unit class in use; every object of the class points to it; the auto flip
// definitions become flip partners of the templates and of the objects made from them.
void BuildTemplatesFromClasses();
// The players' stack symbols from the older-edition stacks (one triple per object of the stack's
// class); the older stacks are emptied.
void ImportLegacyStackSymbols();
// Eight action value definitions named by the class value names; the class values and the
// objects' own values become action values; unnamed unused definitions go, unnamed used ones are
// called "Unknown".
void ConvertClassValues();
// The objects' pool fields from their older flags, the pools' hidden switches from their
// controllers, and the "Out of Play" pool (the first pool of no older type, else a new one).
void AddOutOfPlayPool();
// Fewer than two facing sets become the single set "No Facing".
void EnsureDefaultFacingSet();
// One default terrain effects entry per line type of the map.
void ResetLineTypeTecEntries();

// The conversions above in the import's order: templates, stack symbols, action values, pools
// and the "Out of Play" pool, the default facing set, the terrain effects of line types.
void ConvertLegacyGameData();
