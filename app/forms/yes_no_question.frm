' YesNoQuestion: a question with "&Yes" and "&No" ("&No" the cancel button), shown modally.
Begin Form YesNoQuestion
   Caption     = "Tolvera Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5700
   Height      = 2010
   Begin Text3D Prompt
      Left        = 150
      Top         = 150
      Width       = 5400
      Height      = 960
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 2
      Caption     = ""
   End
   Begin CommandButton Yes
      Caption     = "&Yes"
      Default     = True
      Left        = 1650
      Top         = 1260
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton No
      Caption     = "&No"
      Cancel      = True
      Left        = 2925
      Top         = 1260
      Width       = 1125
      Height      = 345
   End
End
