Begin Form GroupForm
   Caption     = "GroupSetup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 6255
   Height      = 3945
   Begin Label Prompt
      BackColor = &H8000000F&
      Caption = "Select to which Program Manager Group file you would like to add Tolvera's Icon to."
      Left    = 300
      Top     = 240
      Width   = 5500
      Height  = 450
   End
   Begin ListBox Groups
      Left   = 300
      Top    = 780
      Width  = 5500
      Height = 1980
   End
   Begin CommandButton AddButton
      Caption = "&Add Icon to Program Manager Gourp"
      Default = True
      Left    = 1350
      Top     = 2940
      Width   = 3300
      Height  = 345
   End
   Begin CommandButton SkipButton
      Caption = "&Skip"
      Cancel  = True
      Left    = 4750
      Top     = 2940
      Width   = 1050
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 6255
      Height      = 3525
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
