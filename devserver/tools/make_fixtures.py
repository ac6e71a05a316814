#!/usr/bin/env python3
"""Writes the development server's fixture files under devserver/data/.

The data is invented and deterministic (a fixed random seed), so running this again
gives the same files. Times are offsets from the moment the server starts; the server
turns them into dates when it answers.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'data')
rnd = random.Random(4)

B = '{base}'  # replaced by http://127.0.0.1:<port> when the server answers

CLUBS = [
    (1, 'Arsenal', 'ARS', 'Emirates Stadium', ('#DB0007', '#FFFFFF')),
    (2, 'Aston Villa', 'AVL', 'Villa Park', ('#670E36', '#95BFE5')),
    (3, 'Bournemouth', 'BOU', 'Vitality Stadium', ('#DA291C', '#000000')),
    (4, 'Brentford', 'BRE', 'Gtech Community Stadium', ('#E30613', '#FFFFFF')),
    (5, 'Brighton & Hove Albion', 'BHA', 'Amex Stadium', ('#0057B8', '#FFFFFF')),
    (6, 'Chelsea', 'CHE', 'Stamford Bridge', ('#034694', '#FFFFFF')),
    (7, 'Crystal Palace', 'CRY', 'Selhurst Park', ('#1B458F', '#C4122E')),
    (8, 'Everton', 'EVE', 'Goodison Park', ('#003399', '#FFFFFF')),
    (9, 'Fulham', 'FUL', 'Craven Cottage', ('#FFFFFF', '#000000')),
    (10, 'Leeds United', 'LEE', 'Elland Road', ('#FFFFFF', '#1D428A')),
    (11, 'Leicester City', 'LEI', 'King Power Stadium', ('#003090', '#FDBE11')),
    (12, 'Liverpool', 'LIV', 'Anfield', ('#C8102E', '#F6EB61')),
    (13, 'Manchester City', 'MCI', 'Etihad Stadium', ('#6CABDD', '#1C2C5B')),
    (14, 'Manchester United', 'MUN', 'Old Trafford', ('#DA291C', '#FBE122')),
    (15, 'Newcastle United', 'NEW', "St James' Park", ('#241F20', '#FFFFFF')),
    (16, 'Nottingham Forest', 'NFO', 'City Ground', ('#DD0000', '#FFFFFF')),
    (17, 'Southampton', 'SOU', "St Mary's Stadium", ('#D71920', '#FFFFFF')),
    (18, 'Tottenham Hotspur', 'TOT', 'Tottenham Hotspur Stadium', ('#132257', '#FFFFFF')),
    (19, 'West Ham United', 'WHU', 'London Stadium', ('#7A263A', '#1BB1E7')),
    (20, 'Wolverhampton Wanderers', 'WOL', 'Molineux Stadium', ('#FDB913', '#231F20')),
]
CLUB = {c[0]: c for c in CLUBS}

FIRST = ['Aled', 'Bram', 'Cal', 'Dario', 'Emeka', 'Finn', 'Gus', 'Hal', 'Ivo', 'Jory', 'Kit', 'Lenny',
         'Milo', 'Nico', 'Oren', 'Pavel', 'Quin', 'Rafe', 'Seb', 'Tobin', 'Ugo', 'Vic', 'Wes', 'Yann']
LAST = ['Ashdown', 'Brackett', 'Corrigan', 'Dunmore', 'Ellery', 'Fairlie', 'Garside', 'Hollins',
        'Ingham', 'Jessop', 'Kettering', 'Lowther', 'Maddox', 'Northam', 'Oakes', 'Pryce', 'Quayle',
        'Redfern', 'Stanton', 'Thorley', 'Upton', 'Varley', 'Whitlock', 'Yardley']
POSITIONS = [('Goalkeeper', 'G'), ('Defender', 'D'), ('Defender', 'D'), ('Midfielder', 'M'),
             ('Midfielder', 'M'), ('Forward', 'F')]
TOWNS = ['Leeds', 'Lagos', 'Lyon', 'Cork', 'Porto', 'Oslo', 'Bristol', 'Accra', 'Sevilla', 'Utrecht']


def team_json(cid):
    _, name, short, venue, _c = CLUB[cid]
    s = short.lower()
    return {
        'id': cid, 'name': name, 'venue': venue, 'league_id': 4,
        'picture_thumb': f'{B}/images/teams/{s}_thumb.png',
        'picture_medium': f'{B}/images/teams/{s}_medium.png',
        'picture_large': f'{B}/images/teams/{s}_large.png',
    }


def write(name, value):
    with open(os.path.join(DATA, name), 'w', encoding='utf-8') as f:
        json.dump(value, f, indent=1, ensure_ascii=False)
        f.write('\n')


teams = [team_json(c[0]) for c in CLUBS]
for t in teams:
    t['colors'] = list(CLUB[t['id']][4])
    t['short'] = CLUB[t['id']][2]
write('teams.json', teams)

write('leagues.json', [
    {'id': 4, 'name': 'English Premier League'},
    {'id': 7, 'name': 'Scottish Premiership'},
    {'id': 9, 'name': 'Championship'},
])

players = []
used = set()
for cid, *_ in CLUBS:
    for n, (pos, code) in enumerate(POSITIONS):
        while True:
            name = f'{rnd.choice(FIRST)} {rnd.choice(LAST)}'
            if name not in used:
                used.add(name)
                break
        players.append({
            'id': cid * 100 + n + 1, 'team_id': cid, 'name': name, 'position': pos,
            'position_code': code, 'number': [1, 4, 5, 8, 10, 9][n], 'age': rnd.randint(19, 34),
            'height': f'{rnd.randint(170, 196)} cm', 'weight': rnd.randint(64, 90),
            'birthplace': rnd.choice(TOWNS),
        })
write('players.json', players)
PLAYERS = {}
for p in players:
    PLAYERS.setdefault(p['team_id'], []).append(p)

# Matches: gameweek 12 is the current one (every state of a match), gameweek 11 is played.
H = 60
matches = [
    # id, home, away, kickoff offset (minutes), state, score, gameweek
    (191, 12, 6, -5 * 24 * H, 'finished', (2, 0), 11),
    (192, 13, 15, -5 * 24 * H + 150, 'finished', (1, 1), 11),
    (193, 18, 2, -4 * 24 * H, 'finished', (0, 3), 11),
    (194, 14, 20, -4 * 24 * H + 150, 'finished', (3, 2), 11),
    (195, 1, 19, -4 * 24 * H + 300, 'finished', (2, 2), 11),
    (201, 1, 18, -5 * H, 'finished', (3, 1), 12),
    (202, 12, 14, -118, 'finishing', (2, 2), 12),
    (203, 6, 13, -50, 'in-progress', (1, 0), 12),
    (204, 15, 5, -15, 'in-progress', (0, 0), 12),
    (205, 2, 8, 3, 'open', (0, 0), 12),
    (206, 19, 7, 2 * H, 'open', (0, 0), 12),
    (207, 11, 9, 26 * H, 'open', (0, 0), 12),
    (208, 10, 17, 30 * H, 'postponed', (0, 0), 12),
    (209, 20, 3, 50 * H, 'open', (0, 0), 12),
    (210, 4, 16, 3 * 24 * H, 'open', (0, 0), 12),
]
GW_STATE = {11: 'finished', 12: 'in-progress'}

FACT_KINDS = [1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16]


def facts_for(mid, score, state):
    if state in ('open', 'postponed'):
        return {}
    r = random.Random(mid)
    goals = score[0] + score[1]
    f = {'1': r.randint(4, 13), '2': r.randint(1, 5), '3': 1 if mid in (193, 202) else 0,
         '4': 1 if mid in (194, 201) else 0, '5': r.randint(6, 16), '6': goals,
         '11': r.randint(3, 44) if goals else 0, '12': r.randint(47, 89) if goals > 1 else 0,
         '13': r.randint(10, 44), '14': r.randint(50, 88), '15': r.randint(1, 20), '16': r.randint(46, 70)}
    if mid == 201:
        f.update({'1': 9, '2': 3, '11': 12})
    return f


match_rows = []
for mid, home, away, off, state, score, gw in matches:
    match_rows.append({
        'id': mid, 'league_id': 4, 'home_team_id': home, 'visiting_team_id': away,
        'kickoff_offset_minutes': off, 'state': state,
        'home_team_score': score[0], 'visiting_team_score': score[1],
        'gameweek': {'number': gw, 'state': GW_STATE[gw]},
        'facts': facts_for(mid, score, state),
    })
write('matches.json', match_rows)

write('match_event_types.json', [
    {'id': 1, 'name': 'Goal'}, {'id': 2, 'name': 'Yellow card'}, {'id': 3, 'name': 'Red card'},
    {'id': 4, 'name': 'Substitution'}, {'id': 5, 'name': 'Corner kick'}, {'id': 6, 'name': 'Penalty kick'},
    {'id': 14, 'name': 'Commentary'}, {'id': 15, 'name': 'Trivia question'},
    {'id': 22, 'name': 'Starting line-up'},
])

trivia = [
    (301, 203, 'Which club won the first Premier League title in 1992-93?',
     ('Blackburn Rovers', 'Manchester United', 'Arsenal', 'Leeds United'), 'b'),
    (302, 203, 'How many clubs play in the Premier League each season?',
     ('18', '22', '20', '24'), 'c'),
    (303, 203, 'What is the most goals scored by one side in a Premier League match?',
     ('8', '9', '10', '7'), 'b'),
    (304, 201, 'Which stadium is the largest club ground in England?',
     ('Old Trafford', 'Anfield', 'Emirates Stadium', 'Villa Park'), 'a'),
    (305, 201, 'How long is a standard football match, stoppage time aside?',
     ('80 minutes', '100 minutes', '90 minutes', '120 minutes'), 'c'),
    (306, 202, 'Which colour card sends a player off?',
     ('Yellow', 'Red', 'Green', 'Blue'), 'b'),
    (307, 204, 'How many players does each side field at kick-off?',
     ('10', '12', '9', '11'), 'd'),
]
write('trivia.json', [
    {'id': t, 'match_id': m, 'question': q, 'answer_a': a[0], 'answer_b': a[1], 'answer_c': a[2],
     'answer_d': a[3], 'correct': c, 'award_1': 20, 'award_2': 10, 'award_3': 5}
    for t, m, q, a, c in trivia
])
TRIVIA_BY_MATCH = {}
for t, m, *_ in trivia:
    TRIVIA_BY_MATCH.setdefault(m, []).append(t)


def short_name(p):
    first, last = p['name'].split(' ', 1)
    return f'{first[0]}. {last}'


events = []
eid = 1000
for row in match_rows:
    mid, state = row['id'], row['state']
    if state in ('open', 'postponed'):
        continue
    r = random.Random(mid * 7)
    home, away = row['home_team_id'], row['visiting_team_id']
    played = {'finished': 95, 'finishing': 94, 'in-progress': min(90, -row['kickoff_offset_minutes'])}[state]
    evs = []
    for side in (home, away):
        names = ', '.join(short_name(p) for p in PLAYERS[side])
        evs.append((0, 22, side, None, f'{CLUB[side][1]}: {names}', 0))
    evs.append((1, 14, None, None, f'Kick-off at {CLUB[home][3]}.', 0))
    minutes = sorted(r.sample(range(3, max(4, played)), row['home_team_score'] + row['visiting_team_score']))
    sides = [home] * row['home_team_score'] + [away] * row['visiting_team_score']
    r.shuffle(sides)
    for minute, side in zip(minutes, sides):
        scorer = r.choice(PLAYERS[side][3:])
        evs.append((minute, 1, side, scorer, f'GOAL! {short_name(scorer)} scores for {CLUB[side][1]}.', 0))
    for k in range(min(int(row['facts'].get('2', 1)), 3)):
        side = r.choice((home, away))
        p = r.choice(PLAYERS[side][1:])
        minute = r.randint(10, max(11, played - 1))
        evs.append((minute, 2, side, p, f'Yellow card for {short_name(p)} ({CLUB[side][2]}).', 0))
    if row['facts'].get('3'):
        p = PLAYERS[away][2]
        evs.append((min(played - 1, 67), 3, away, p, f'Red card! {short_name(p)} is sent off.', 0))
    if row['facts'].get('4'):
        p = PLAYERS[home][5]
        evs.append((min(played - 1, 38), 6, home, p, f'Penalty to {CLUB[home][1]}, {short_name(p)} steps up.', 0))
    c = r.choice((home, away))
    evs.append((min(played - 1, 17), 5, c, None, f'Corner for {CLUB[c][1]}.', 0))
    if played > 60:
        s = r.choice((home, away))
        evs.append((61, 4, s, PLAYERS[s][4], f'Substitution: {short_name(PLAYERS[s][4])} comes on.', 0))
    if played >= 45:
        evs.append((45, 14, None, None, 'Half time.', 0))
    if state != 'in-progress':
        evs.append((90, 14, None, None, 'Full time.', 0))
    for n, tid in enumerate(TRIVIA_BY_MATCH.get(mid, [])):
        evs.append((min(played - 1, 20 + 12 * n), 15, None, None, 'Trivia question! Tap to answer.', tid))
    evs.sort(key=lambda e: (e[0], e[1] != 22))
    for minute, kind, side, player, text, target in evs:
        eid += 1
        events.append({
            'id': eid, 'match_id': mid, 'minute': minute, 'kind': kind, 'team_id': side or 0,
            'player_id': player['id'] if player else 0, 'comments': text, 'target_id': target,
            'object_id': eid + 50000,
        })
write('match_events.json', events)

commenters = ['Sam Porter', 'Jo Whitaker', 'Priya Natt', 'Dev Okafor', 'Lou Brennan', 'Mags Tully']
lines = ['What a start!', 'Keeper had no chance there.', 'Come on you blues!', 'That was never a foul.',
         'Need a second goal before half time.', 'Great atmosphere tonight.', 'Ref needs glasses.',
         'Best match of the weekend so far.']
comments = []
cid_ = 400
for mid, count in ((203, 6), (204, 3), (201, 4)):
    for k in range(count):
        cid_ += 1
        comments.append({
            'id': cid_, 'match_id': mid, 'member_id': 10 + k, 'name': commenters[k % len(commenters)],
            'comment': lines[(cid_ + k) % len(lines)], 'offset_minutes': -60 + k * 7,
        })
write('comments.json', comments)

write('event_prediction_types.json', [
    {'id': 1, 'name': 'Corner kicks', 'payout': 3},
    {'id': 2, 'name': 'Yellow cards', 'payout': 3},
    {'id': 3, 'name': 'Red cards', 'payout': 6},
    {'id': 4, 'name': 'Penalty kicks', 'payout': 5},
    {'id': 5, 'name': 'Shots on target', 'payout': 4},
    {'id': 6, 'name': 'Goals', 'payout': 3},
    {'id': 11, 'name': 'First goal, first half (minute)', 'payout': 8},
    {'id': 12, 'name': 'First goal, second half (minute)', 'payout': 8},
    {'id': 13, 'name': 'First yellow card, first half (minute)', 'payout': 8},
    {'id': 14, 'name': 'First yellow card, second half (minute)', 'payout': 8},
    {'id': 15, 'name': 'First corner, first half (minute)', 'payout': 8},
    {'id': 16, 'name': 'First corner, second half (minute)', 'payout': 8},
])
write('multipliers.json', {'both': 10, 'one': 2, 'winner': 3})

write('member.json', {
    'member': {
        'id': 1, 'user_id': 501, 'first_name': 'Alex', 'last_name': 'Fairweather', 'location': 'London',
        'points': 1250, 'avatar_thumb': f'{B}/images/missing.png', 'favorite_team_id': 1,
    },
    'preferences': {
        'match_event_device': 1, 'new_report_device': 1, 'match_reminder_device': 1,
        'trivia_question_device': 1, 'new_report_email': 0, 'match_comment_device': 0,
        'match_reminder_email': 1, 'trivia_question_email': 0,
    },
})

# The member's own entries; open stakes are taken out of points_net when the server starts.
write('predictions.json', {
    'predictions': [
        {'id': 7001, 'match_id': 201, 'home_team_score': 3, 'visiting_team_score': 1, 'wager': 50,
         'is_processed': 1, 'points_obtained': 500, 'member_points': [{'point_type': 1, 'points_obtained': 25}]},
        {'id': 7002, 'match_id': 202, 'home_team_score': 1, 'visiting_team_score': 1, 'wager': 30},
        {'id': 7003, 'match_id': 203, 'home_team_score': 2, 'visiting_team_score': 0, 'wager': 40},
        {'id': 7004, 'match_id': 206, 'home_team_score': 2, 'visiting_team_score': 1, 'wager': 25},
        {'id': 7005, 'match_id': 195, 'home_team_score': 1, 'visiting_team_score': 0, 'wager': 20,
         'is_processed': 1, 'points_obtained': 0},
    ],
    'event_predictions': [
        {'id': 8001, 'match_id': 201, 'event_prediction_type_id': 1, 'count': 9, 'wager': 20,
         'is_processed': 1, 'points_obtained': 60},
        {'id': 8002, 'match_id': 201, 'event_prediction_type_id': 2, 'count': 4, 'wager': 10,
         'is_processed': 1, 'points_obtained': 0},
        {'id': 8003, 'match_id': 202, 'event_prediction_type_id': 6, 'count': 3, 'wager': 10},
        {'id': 8004, 'match_id': 206, 'event_prediction_type_id': 1, 'count': 10, 'wager': 15},
        {'id': 8005, 'match_id': 206, 'event_prediction_type_id': 11, 'count': 23, 'wager': 10},
    ],
    'trivia_answers': [
        {'trivia_id': 304, 'answer': 'a', 'is_processed': 1, 'points_obtained': 0,
         'member_points': [{'point_type': 3, 'points_obtained': 20}]},
        {'trivia_id': 305, 'answer': 'b', 'is_processed': 1, 'points_obtained': 0},
        {'trivia_id': 301, 'answer': 'b'},
        # answered without a score prediction for the match
        {'trivia_id': 307, 'answer': 'd'},
    ],
})

products = [
    (1, 'Club scarf', 'A warm knitted scarf in your club colours.', 300, 25),
    (2, 'Home shirt', 'This season\'s home shirt, any size.', 1500, 10),
    (3, 'Match ball', 'An official-size match ball.', 900, 5),
    (4, 'Stadium tour', 'A guided tour for two of a Premier League ground.', 2500, 3),
    (5, 'Signed photo', 'A signed photo of a first-team player.', 600, 0),
    (6, 'Water bottle', 'A steel bottle with the Kestrana crest.', 150, 40),
]
write('products.json', {
    'products': [
        {'id': i, 'name': n, 'description': d, 'points_required': p, 'quantity_in_stock': q,
         'product_category': 0,
         'picture_thumb': f'{B}/images/products/{i}_thumb.png',
         'picture_medium': f'{B}/images/products/{i}_medium.png'}
        for i, n, d, p, q in products
    ],
    'point_packages': [
        {'product_id': '1', 'points': 100}, {'product_id': '2', 'points': 550},
        {'product_id': '3', 'points': 1200}, {'product_id': '4', 'points': 2500},
    ],
})

write('timezones.json', [
    {'name': 'Midway Island', 'label': '-1100', 'abbreviation': 'SST', 'identifier': 'Pacific/Midway'},
    {'name': 'Hawaii', 'label': '-1000', 'abbreviation': 'HST', 'identifier': 'Pacific/Honolulu'},
    {'name': 'Pacific Time (US & Canada)', 'label': '-0800', 'abbreviation': 'PST', 'identifier': 'America/Los_Angeles'},
    {'name': 'Mountain Time (US & Canada)', 'label': '-0700', 'abbreviation': 'MST', 'identifier': 'America/Denver'},
    {'name': 'Central Time (US & Canada)', 'label': '-0600', 'abbreviation': 'CST', 'identifier': 'America/Chicago'},
    {'name': 'Eastern Time (US & Canada)', 'label': '-0500', 'abbreviation': 'EST', 'identifier': 'America/New_York'},
    {'name': 'Newfoundland', 'label': '-0330', 'abbreviation': 'NST', 'identifier': 'America/St_Johns'},
    {'name': 'Brasilia', 'label': '-0300', 'abbreviation': 'BRT', 'identifier': 'America/Sao_Paulo'},
    {'name': 'Azores', 'label': '-0100', 'abbreviation': 'AZOT', 'identifier': 'Atlantic/Azores'},
    {'name': 'UTC', 'label': '+0000', 'abbreviation': 'UTC', 'identifier': 'Etc/UTC'},
    {'name': 'London', 'label': '+0000', 'abbreviation': 'GMT', 'identifier': 'Europe/London'},
    {'name': 'Paris', 'label': '+0100', 'abbreviation': 'CET', 'identifier': 'Europe/Paris'},
    {'name': 'Athens', 'label': '+0200', 'abbreviation': 'EET', 'identifier': 'Europe/Athens'},
    {'name': 'Moscow', 'label': '+0300', 'abbreviation': 'MSK', 'identifier': 'Europe/Moscow'},
    {'name': 'Tehran', 'label': '+0330', 'abbreviation': 'IRST', 'identifier': 'Asia/Tehran'},
    {'name': 'Abu Dhabi', 'label': '+0400', 'abbreviation': 'GST', 'identifier': 'Asia/Dubai'},
    {'name': 'Kabul', 'label': '+0430', 'abbreviation': 'AFT', 'identifier': 'Asia/Kabul'},
    {'name': 'Karachi', 'label': '+0500', 'abbreviation': 'PKT', 'identifier': 'Asia/Karachi'},
    {'name': 'New Delhi', 'label': '+0530', 'abbreviation': 'IST', 'identifier': 'Asia/Kolkata'},
    {'name': 'Kathmandu', 'label': '+0545', 'abbreviation': 'NPT', 'identifier': 'Asia/Kathmandu'},
    {'name': 'Dhaka', 'label': '+0600', 'abbreviation': 'BST', 'identifier': 'Asia/Dhaka'},
    {'name': 'Bangkok', 'label': '+0700', 'abbreviation': 'ICT', 'identifier': 'Asia/Bangkok'},
    {'name': 'Jakarta', 'label': '+0700', 'abbreviation': 'WIB', 'identifier': 'Asia/Jakarta'},
    {'name': 'Singapore', 'label': '+0800', 'abbreviation': 'SGT', 'identifier': 'Asia/Singapore'},
    {'name': 'Tokyo', 'label': '+0900', 'abbreviation': 'JST', 'identifier': 'Asia/Tokyo'},
    {'name': 'Adelaide', 'label': '+0930', 'abbreviation': 'ACST', 'identifier': 'Australia/Adelaide'},
    {'name': 'Sydney', 'label': '+1000', 'abbreviation': 'AEST', 'identifier': 'Australia/Sydney'},
    {'name': 'Auckland', 'label': '+1200', 'abbreviation': 'NZST', 'identifier': 'Pacific/Auckland'},
    {'name': 'Kiritimati', 'label': '+1400', 'abbreviation': 'LINT', 'identifier': 'Pacific/Kiritimati'},
])

# Reports, newest first, each told its own way: the match, then how it went.
OPENINGS = [
    '<b>{h}</b> and <b>{a}</b> met in front of a full house.',
    'Rain fell all afternoon as <b>{h}</b> welcomed <b>{a}</b>.',
    '<b>{a}</b> travelled to face <b>{h}</b> with a point to prove.',
    'A sold-out crowd saw <b>{h}</b> take on <b>{a}</b> under the lights.',
    '<b>{h}</b> went into the game against <b>{a}</b> unbeaten in four.',
]
MIDDLES = [
    'The home side pressed from the first whistle and the visitors answered on the break.',
    'A cagey first half gave way to an open second, with chances at both ends.',
    'The visitors kept the ball for long spells but found the home defence in fine form.',
    'An early goal set the tone, and the rest of the game was a test of nerve.',
    'Both managers changed shape at the break, and the game opened up at once.',
    'The midfield battle decided it: second balls, tackles and little room to play.',
    'Set pieces did the damage, with the keepers busy from start to finish.',
]
MOMENTS = [
    ['An early chance hit the post.', 'The second half brought the goals.'],
    ['A penalty appeal waved away before the break.', 'A late save kept the score as it was.'],
    ['A header from a corner opened the scoring.', 'A red card changed the last twenty minutes.'],
    ['A long-range strike drew a fine save.', 'A goal ruled out for offside.'],
    ['A substitute made the difference off the bench.', 'Stoppage time brought one last scramble.'],
]
HEADLINES = [
    '{h} {hs}-{vs} {a}',
    '{h} and {a} share the points',
    '{a} frustrate {h}',
    'Late drama as {h} meet {a}',
    '{h} {hs}-{vs} {a}: the verdict',
    'Matchday report: {h} v {a}',
]
reports = []
played = [r for r in match_rows if r['state'] in ('finished',)]
for n in range(23):
    src = played[n % len(played)]
    h, a = CLUB[src['home_team_id']][1], CLUB[src['visiting_team_id']][1]
    hs, vs = src['home_team_score'], src['visiting_team_score']
    pic = (n % 5) + 1
    headline = HEADLINES[(n + n // len(played)) % len(HEADLINES)]
    if hs != vs and 'share' in headline:
        headline = '{h} {hs}-{vs} {a}'
    moments = MOMENTS[(n * 3) % len(MOMENTS)]
    rep = {
        'id': 600 + n, 'league_id': 4, 'offset_hours': -(3 + n * 9),
        'home_team_score': hs, 'visiting_team_score': vs,
        'state': 'finished',
        'title': headline.format(h=h, a=a, hs=hs, vs=vs),
        'report_text': (OPENINGS[n % len(OPENINGS)].format(h=h, a=a) + ' '
                        + MIDDLES[(n * 2) % len(MIDDLES)]
                        + f'<br/><br/>Key moments:<ul><li>{moments[0]}</li><li>{moments[1]}</li></ul>'
                        f'Full report and reaction at <a href="https://example.org/reports/{600 + n}">our site</a>.'),
        'report_picture': f'{B}/images/reports/{pic}.png',
        'report_picture_medium': f'{B}/images/reports/{pic}_medium.png',
        'report_picture_thumb': f'{B}/images/reports/{pic}_thumb.png',
    }
    reports.append(rep)
write('reports.json', reports)

STAT_GROUPS = [
    ('Attacking', ['Shots', 'Shots on target', 'Corners', 'Offsides']),
    ('Passing', ['Possession (%)', 'Passes', 'Pass accuracy (%)']),
    ('Defending', ['Tackles', 'Interceptions', 'Clearances']),
    ('Discipline', ['Fouls', 'Yellow cards', 'Red cards']),
]


def side(mid, cid, goals, scorers, r, possession):
    groups = []
    items_flat = []
    for gname, items in STAT_GROUPS:
        gitems = []
        for it in items:
            if it.startswith('Possession'):
                v = str(possession)
            elif it.startswith('Pass accuracy'):
                v = str(r.randint(68, 91))
            elif it == 'Passes':
                v = str(r.randint(280, 640))
            elif it == 'Red cards':
                v = str(r.choice((0, 0, 0, 1)))
            else:
                v = str(r.randint(0, 15))
            gitems.append({'name': it, 'value': v})
        items_flat.extend(gitems)
        groups.append({'name': gname, 'stat_item': gitems})
    s = CLUB[cid][2].lower()
    return {
        'team_name': CLUB[cid][1], 'image_url': f'{B}/images/teams/{s}_medium.png', 'goals': str(goals),
        'scorer': scorers, 'stat_group': groups, 'stat_item': items_flat[:3],
        'stats': {'draw': r.randint(0, 8), 'goals': r.randint(10, 40), 'lose': r.randint(0, 10),
                  'possession': possession, 'win': r.randint(2, 14)},
        'match_stats': {'chances': {'big_chances': r.randint(0, 5)}, 'errors': {'leading_to_goal': 0},
                        'attacking': {'dribbles': r.randint(3, 15)}, 'defending': {'blocks': r.randint(1, 8)},
                        'ball_movement': {'long_balls': r.randint(20, 60)}, 'duels': {'won': r.randint(30, 60)}},
    }


def scorers_for(mid, cid):
    out = []
    for e in events:
        if e['match_id'] == mid and e['kind'] == 1 and e['team_id'] == cid:
            p = next(p for p in players if p['id'] == e['player_id'])
            out.append({'name': p['name'], 'minute': str(e['minute'])})
    return out


def vad(mid, home, away, hs, vs, seed):
    r = random.Random(seed)
    poss = r.randint(38, 62)
    return {
        'home': side(mid, home, hs, scorers_for(mid, home), r, poss),
        'away': side(mid, away, vs, scorers_for(mid, away), r, 100 - poss),
    }


stats = {}
for row in match_rows:
    if row['state'] in ('open', 'postponed'):
        continue
    stats[str(row['id'])] = vad(row['id'], row['home_team_id'], row['visiting_team_id'],
                                row['home_team_score'], row['visiting_team_score'], row['id'])
write('match_stats.json', stats)

previous = []
# The played gameweek first, then older invented fixtures.
for row in [m for m in match_rows if m['gameweek']['number'] == 11]:
    v = stats[str(row['id'])]
    previous.append({'game_id': f'00{row["id"]}', 'match_id': str(row['id']), **v})
pairs = [(3, 9), (16, 10), (17, 11), (7, 4), (8, 20), (5, 2), (15, 12), (13, 1), (19, 14)]
for n, (h, a) in enumerate(pairs):
    r = random.Random(900 + n)
    hs, vs = r.randint(0, 4), r.randint(0, 3)
    v = vad(0, h, a, hs, vs, 900 + n)
    for sd, cid, g in (('home', h, hs), ('away', a, vs)):
        v[sd]['scorer'] = [{'name': r.choice(PLAYERS[cid][3:])['name'], 'minute': str(r.randint(2, 90))}
                           for _ in range(g)]
    if n == 3:
        # A feed that came back short for the away side: two attacking items and
        # the whole discipline group are missing.
        v['away']['stat_group'][0]['stat_item'] = v['away']['stat_group'][0]['stat_item'][:2]
        v['away']['stat_group'] = v['away']['stat_group'][:3]
    previous.append({'game_id': f'00{180 + n}', 'match_id': str(180 + n), **v})
write('previous_matches.json', previous)

write('mobile_parameters.json', {
    'bg_image_normal': f'{B}/images/bg.png',
    'banner_image_normal': f'{B}/images/banner.png',
    'banner_link': 'https://example.org/kestrana/promo',
    'featured_match_text': 'Predict every match of the gameweek and climb the table!',
    'mobile_parameter': {'min_app_version': '1.0.0', 'support_email': 'help@kestrana.local'},
})
print('fixtures written to', os.path.normpath(DATA))
